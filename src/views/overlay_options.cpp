/*
 * Answers what each panel button says, which picture it has and whether it is on, all from one
 * constant table. The option's number is the index into that table, so the enum and the rows must
 * keep the same order. Nothing here changes a setting; the state is read from the style passed in.
 */
#include "views/overlay_options.h"

#include <array>
#include <cstddef>

#include "settings/prefs.h"

namespace mesaform {
namespace {

// The defaults are what an unknown option gets: no hint, picture 0 and no state function.
struct option_row {
    std::string_view hint;
    int picture = 0;
    bool (*state)(const view_aspects& style) = nullptr;
};

// One instance serves each lighting button. As the level is compared for equality, at most one of
// the five is on at a time.
template <lighting_level Level>
bool lit(const view_aspects& style) {
    return style.general.solid.lighting == Level;
}

using style = const view_aspects&;

// In the order of overlay_option.
constexpr std::array<option_row, 19> rows{{
    {"Switch between wireframe and solid view", 0, [](style s) { return s.general.draws_solid(); }},
    {"Toggle camera position", 6, [](style s) { return s.objects.shown.camera; }},
    {"Show/hide selection mask area", 15, [](style s) { return s.objects.hf.showmask; }},
    {"Show/hide selmask marquee", 18, [](style s) { return s.objects.hf.showmarq; }},
    {"Toggle gridlines", 17, [](style s) { return s.objects.shown.grid; }},
    {"Toggle gridline captions", 1, [](style s) { return s.objects.grid.inccaps; }},
    {"Toggle markers", 2, [](style s) { return s.objects.shown.markers; }},
    {"Toggle heightfield texture (if present)", 3, [](style s) { return s.objects.hf.tx; }},
    {"Toggle water level (if present)", 4, [](style s) { return s.objects.shown.water; }},
    {"Toggle light source", 5, [](style s) { return s.objects.shown.light; }},
    {"Toggle texture transparency", 7, [](style s) { return s.objects.hf.usetxo; }},
    {"Toggle water transparency", 8, [](style s) { return s.objects.water.useOs; }},
    {"Toggle reference shapes", 9, [](style s) { return s.objects.shown.reference_shapes; }},
    {"Use no lighting", 10, lit<lighting_level::none>},
    {"Use quick lighting", 11, lit<lighting_level::quick>},
    {"Use good lighting", 12, lit<lighting_level::good>},
    {"Use better lighting", 13, lit<lighting_level::better>},
    {"Use best lighting", 14, lit<lighting_level::best>},
    {"Toggle shadows", 16, [](style s) { return s.general.solid.shadows; }},
}};

// gridlines, for example, has the value 4 and so gets the fifth row, with picture 17. A negative
// number becomes a huge index when cast, so the one comparison catches it as well. A new option
// needs its row at the same place and a larger array size.
option_row row_of(overlay_option option) {
    const auto index = static_cast<std::size_t>(option);
    return index < rows.size() ? rows[index] : option_row{};
}

}  // namespace

std::string_view overlay_option_hint(overlay_option option) {
    return row_of(option).hint;
}

int overlay_option_picture(overlay_option option) {
    return row_of(option).picture;
}

bool overlay_option_state(const view_aspects& style, overlay_option option) {
    const auto state = row_of(option).state;
    // An unknown option has no function to call and counts as off.
    return state && state(style);
}

bool uses_large_panels() {
    return preferences().ui.widget_scaling_percent > 100;
}

}  // namespace mesaform
