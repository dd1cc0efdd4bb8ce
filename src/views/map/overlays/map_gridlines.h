// The map's gridlines: where they go at a zoom, what their captions say, and how they are drawn.
#pragma once

#include <string>
#include <vector>

#include "foundation/drawing/pixel_rect.h"

namespace quorin {
class dib;
class gridline_settings;
class heightfield_coordsys;
}  // namespace quorin

namespace mesaform {

class map_geometry;

struct gridline {
    float position = 0;  // in heixels
    std::string caption;
};

struct map_gridlines {
    // Both ascend. An axis has no lines when the settings give it no usable spacing or origin.
    std::vector<gridline> columns;
    std::vector<gridline> rows;

    map_gridlines(const quorin::gridline_settings& settings, const quorin::heightfield_coordsys& cs,
                  const map_geometry& map);

    // The lines keep to `area`; the captions do not.
    void draw_lines(quorin::dib& target, const quorin::pixel_rect& area, const map_geometry& map) const;
    void draw_captions(quorin::dib& target, const map_geometry& map, const quorin::gridline_settings& settings,
                       const quorin::heightfield_coordsys& cs) const;
};

}  // namespace mesaform
