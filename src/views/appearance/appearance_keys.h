// The keys by which the appearance dialogs find the members of a render style and the widgets of their XML layouts.
// Each key says once how its value is shown; the dialogs list which keys a section holds and how they are checked.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/styles/view_aspects.h"

namespace quorin {
class layout_widget;
}

namespace mesaform {

struct aspect_key {
    std::string_view key;
    // Moves the value between the record and the widget: into the record when `to_record` is true.
    void (*exchange)(view_aspects& style, quorin::layout_widget* widget, bool to_record);
    // The value as the command log shows it.
    std::string (*logged)(const view_aspects& style);
};

// Throws general_error for a key that no dialog knows.
const aspect_key& find_aspect_key(std::string_view key);

// The first value that a dialog refuses: the key of its widget, the message and the page's section that holds it.
struct aspect_refusal {
    std::string_view key;
    std::string message;
    int section = 0;
};

// The sections of the scene's pages; the last is the editing page's own.
constexpr int scene_section_count = 6;
std::span<const std::string_view> scene_section_keys(int section);
std::optional<aspect_refusal> check_scene_style(const view_aspects& style, bool editing);

std::span<const std::string_view> map_pane_keys();
std::optional<aspect_refusal> check_map_style(const view_aspects& style);

// "\tkey = value\n" for each of the keys, as the command log shows a dialog.
std::string log_aspect_keys(const view_aspects& style, std::span<const std::string_view> keys);

}  // namespace mesaform
