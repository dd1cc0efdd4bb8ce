/*
 * Fills the table of keys, indexed by flight action, with defaults, looks a pressed key up in it,
 * and exchanges it with an archive one numbered item at a time.
 */
#include "ui/navigation_key_settings.h"

#include <algorithm>
#include <string>

namespace quorin {

navigation_key_settings::navigation_key_settings() {
    using enum flight_action;
    key_of(pitch_down) = keys::keypad_0 + 8;
    key_of(pitch_up) = keys::keypad_0 + 2;
    key_of(unused) = keys::none;
    key_of(slide_left) = keys::keypad_0 + 1;
    key_of(slide_right) = keys::keypad_0 + 3;
    key_of(turn_left) = keys::keypad_0 + 4;
    key_of(turn_right) = keys::keypad_0 + 6;
    key_of(move_back) = 'Z';
    key_of(move_forward) = 'A';
    key_of(roll_right) = keys::keypad_0 + 9;
    key_of(roll_left) = keys::keypad_0 + 7;
    key_of(move_up) = keys::keypad_add;
    key_of(move_down) = keys::keypad_enter;
}

std::optional<flight_action> navigation_key_settings::find_action(key_code code) const {
    const auto found = std::ranges::find(key, code);
    // The unused slot holds keys::none, so a search for that code would succeed; this test turns
    // it into no action.
    if (code == keys::none || found == key.end()) return std::nullopt;
    return static_cast<flight_action>(found - key.begin());
}

void navigation_key_settings::archive(const archiver& ar) {
    for (std::size_t i = 0; i < key.size(); ++i) ar.exchange("nk" + std::to_string(i), key[i]);
    // The item "nk2" may come in with a key, which find_action would then report as the unused
    // action.
    if (ar.loading()) key_of(flight_action::unused) = keys::none;
}

}  // namespace quorin
