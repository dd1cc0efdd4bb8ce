/*
 * Each archive method hands its record's fields to the archiver under fixed names, and the same
 * calls serve loading and storing. Two records do more after a load: the colour map size is
 * brought into its range, and the angle style is put into effect for the whole program. The names
 * are part of the stored form, so a changed name would miss the value in existing files.
 */
#include "settings/records/display_prefs.h"

#include <algorithm>

namespace mesaform {

// A loaded size of 100 becomes 256 and one of 100000 becomes 65536. Storing writes the size
// unchecked.
void color_prefs::archive(const quorin::archiver& ar) {
    ar.exchange_bool("blendUsingHSV", blend_using_hsv);
    ar.exchange("cmapsize", colormap_size);
    ar.exchange_object("lowpoint", low_point);
    ar.exchange_object("highpoint", high_point);

    // Tables are allocated by it.
    if (ar.loading()) colormap_size = std::clamp(colormap_size, min_colormap_size, max_colormap_size);
}

void map_navigation_prefs::archive(const quorin::archiver& ar) {
    ar.exchange("m_rWnd_left", left);
    ar.exchange("m_rWnd_top", top);
    ar.exchange("m_rWnd_right", right);
    ar.exchange("m_rWnd_bottom", bottom);
}

void map_pane_defaults::archive(const quorin::archiver& ar) {
    ar.exchange_bool("showopanel", show_control_panel);
}

// Only the number of pixels counts, not the shape. With a limit of 1025, 1050625 pixels are still
// buffered and 1050626 are not. The square is taken in double because a 32-bit product would
// overflow from a side of 46341.
bool view_prefs::use_buffered_gl(std::size_t pixel_count) const {
    const double side = buffered_gl_limit;
    return buffered_gl && static_cast<double>(pixel_count) <= side * side;
}

void view_prefs::archive(const quorin::archiver& ar) {
    ar.exchange_bool("horzlayout", horizontal_layout);
    ar.exchange_bool("bufferedGL", buffered_gl);
    ar.exchange("bufferedGLlimit", buffered_gl_limit);
}

void nav_prefs::archive(const quorin::archiver& ar) {
    ar.exchange("arcsdp", angles.arcsecond_decimals);
    ar.exchange_bool("rllid", angles.report_in_degrees);
    ar.exchange_bool("rre", show_pixel_elevations);
    ar.exchange_bool("rie", show_interpolated_elevations);
    ar.exchange_bool("rpd", show_projected_degrees);
    ar.exchange_bool("rzam", angles.zero_arcminutes);
    ar.exchange_bool("rzas", angles.zero_arcseconds);
    ar.exchange_bool("clu", use_large_units);
    // This must follow the exchange of every field of the angles, since it assigns them all at
    // once. It does not notify the map panes.
    if (ar.loading()) apply_angle_style();
}

void ui_prefs::archive(const quorin::archiver& ar) {
    ar.exchange("splitbarwidth", splitter_width);
    ar.exchange("seltol", click_tolerance);
    ar.exchange("wdgtscalingpct", widget_scaling_percent);
    ar.exchange_bool("scf", shade_captions_fully);
}

void progress_prefs::archive(const quorin::archiver& ar) {
    ar.exchange_bool("showpct", show_percent);
    ar.exchange_bool("showtime", show_time_remaining);
}

}  // namespace mesaform
