// Which key does what while the camera flies. Part of the preferences.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "foundation/archive/archivable.h"
#include "platform/input/key_codes.h"

namespace quorin {

// The numbers name the stored items.
enum class flight_action {
    pitch_down = 0,
    pitch_up = 1,
    unused = 2,  // never has a key
    slide_left = 3,
    slide_right = 4,
    turn_left = 5,
    turn_right = 6,
    move_back = 7,
    move_forward = 8,
    roll_right = 9,
    roll_left = 10,
    move_up = 11,
    move_down = 12,
};

inline constexpr std::size_t flight_action_count = 13;

struct named_flight_action {
    flight_action action;
    std::string_view name;
};

// In the order in which the user sees them.
inline constexpr std::array<named_flight_action, flight_action_count - 1> named_flight_actions{{
    {flight_action::turn_left, "Turn Left"},
    {flight_action::turn_right, "Turn Right"},
    {flight_action::pitch_up, "Pitch Up"},
    {flight_action::pitch_down, "Pitch Down"},
    {flight_action::roll_left, "Roll Left"},
    {flight_action::roll_right, "Roll Right"},
    {flight_action::slide_left, "Slide Left"},
    {flight_action::slide_right, "Slide Right"},
    {flight_action::move_forward, "Move Forward"},
    {flight_action::move_back, "Move Back"},
    {flight_action::move_up, "Move Up"},
    {flight_action::move_down, "Move Down"},
}};

struct navigation_key_settings : archivable {
    std::array<key_code, flight_action_count> key;  // by action; keys::none for one without a key

    navigation_key_settings();

    key_code& key_of(flight_action action) { return key[static_cast<std::size_t>(action)]; }
    key_code key_of(flight_action action) const { return key[static_cast<std::size_t>(action)]; }

    // The first action that has this key.
    std::optional<flight_action> find_action(key_code code) const;

    void archive(const archiver& ar) override;
    bool operator==(const navigation_key_settings&) const = default;
};

}  // namespace quorin
