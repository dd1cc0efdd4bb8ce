// The buttons of the panels above the panes. Each pane has its own choice of them.
#pragma once

#include <string_view>

namespace mesaform {

struct view_aspects;

enum class overlay_option {
    solid,
    camera,
    mask,
    marquee,
    gridlines,
    gridline_captions,
    markers,
    texture,
    water,
    light,
    texture_transparency,
    water_transparency,
    reference_shapes,
    no_lighting,
    quick_lighting,
    good_lighting,
    better_lighting,
    best_lighting,
    shadows,
};

// Empty for a number that is no option.
std::string_view overlay_option_hint(overlay_option option);

// Which picture of the button strip is the option's.
int overlay_option_picture(overlay_option option);

bool overlay_option_state(const view_aspects& style, overlay_option option);

// The preferences ask for widgets of more than their normal size, so the panels are doubled.
bool uses_large_panels();

}  // namespace mesaform
