// Preferences about what the user sees: colours, panes, readouts and the progress display.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/archive/archivable.h"
#include "foundation/color/crgb_color.h"
#include "foundation/objects/notifier.h"
#include "georef/measures/geomeasure.h"

namespace mesaform {

struct color_prefs : quorin::archivable {
    static constexpr std::int32_t min_colormap_size = 256;
    static constexpr std::int32_t max_colormap_size = 65536;

    // The ends of the default colour map
    quorin::CRGBColor low_point{0, 0.6f, 0};
    quorin::CRGBColor high_point{1, 1, 1};

    std::int32_t colormap_size = 2048;  // the slots of a colour map's table
    bool blend_using_hsv = false;

    void archive(const quorin::archiver& ar) override;
};

// Where the map navigation window was last.
struct map_navigation_prefs : quorin::archivable {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 3600;
    std::int32_t bottom = 3600;

    void archive(const quorin::archiver& ar) override;
};

struct map_pane_defaults : quorin::archivable {
    bool show_control_panel = true;

    void archive(const quorin::archiver& ar) override;
};

struct view_prefs : quorin::archivable {
    bool horizontal_layout = true;  // the panes of a new view lie side by side
    bool buffered_gl = false;
    std::int32_t buffered_gl_limit = 1025;  // the side of the largest square that is drawn through a buffer

    bool use_buffered_gl(std::size_t pixel_count) const;

    void archive(const quorin::archiver& ar) override;
};

enum class nav_prefs_event {
    changed = 28,  // without a parameter
};

// How positions and elevations are reported. Whoever changes it calls notify_changed, for the map panes.
struct nav_prefs : quorin::archivable, quorin::notifier {
    geomeasure_prefs angles;
    bool show_pixel_elevations = true;
    bool show_interpolated_elevations = false;
    bool show_projected_degrees = false;
    bool use_large_units = true;  // kilometres and miles for long distances on the ground

    // Makes `angles` the way in which all latitudes and longitudes are written. Loading does so too.
    void apply_angle_style() const { current_geomeasure_prefs() = angles; }
    void notify_changed() const { notify(nav_prefs_event::changed); }

    void archive(const quorin::archiver& ar) override;
};

struct ui_prefs : quorin::archivable {
    std::int32_t widget_scaling_percent = 100;
    std::int32_t splitter_width = 5;   // in screen pixels
    std::int32_t click_tolerance = 3;  // a drag of fewer pixels is a click
    bool shade_captions_fully = false;

    void archive(const quorin::archiver& ar) override;
};

struct progress_prefs : quorin::archivable {
    bool show_percent = false;
    bool show_time_remaining = false;

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
