/*
 * Starts the land's colour map from the preferences, builds its table at the preferred size, and
 * archives it with the textures.
 */
#include "views/shading/visualization.h"

#include "settings/prefs.h"

namespace mesaform {

hf_visualization::hf_visualization() {
    const color_prefs& colors = preferences().colors;
    colormap.set_two_color_ramp(colors.low_point, colors.high_point);
    // Takes the address of the preference itself, so `colors` must remain a reference: a copy
    // would die with the constructor.
    colormap.set_blending_source(&colors.blend_using_hsv);
}

bool hf_visualization::make_usable(double low, double high) {
    return colormap.make_usable(low, high, preferences().colors.colormap_size);
}

std::span<const quorin::_RGBcolor> hf_visualization::color_table() {
    // The size is read at each call, so a changed preference counts from the next one.
    return colormap.get_color_table(preferences().colors.colormap_size);
}

void hf_visualization::archive(const quorin::archiver& ar) {
    ar.exchange_object("tx_", texture);
    ar.exchange_object("cm_", colormap);
}

void water_visualization::archive(const quorin::archiver& ar) {
    ar.exchange_object("tx_", texture);
}

}  // namespace mesaform
