// The document's markers as the map shows them.
#pragma once

#include <vector>

#include "views/map/overlays/map_glyph.h"

namespace mesaform {

class doc_state;
class hf_marker;
class map_geometry;
struct markerset_view_aspects;

class map_markers {
public:
    map_markers(const doc_state& state, const map_geometry& map) : state_(state), map_(map) {}

    void draw(quorin::drawing_context& dc, const markerset_view_aspects& style, bool frame_selected) const;
    // A ghost stands where a dragged marker would land. Gives where it was drawn.
    quorin::pixel_rect draw_ghost(quorin::drawing_context& dc, quorin::int_point centre) const;

    // The last whose glyph covers the pixel, or null: the one that is drawn on top.
    hf_marker* marker_at(quorin::int_point pixel) const;

    std::vector<quorin::int_point> selected_pixels() const;

private:
    quorin::int_point pixel_of(const hf_marker& marker) const;
    void draw_frame(quorin::drawing_context& dc, quorin::int_point centre) const;
    void draw_label(quorin::dib& target, quorin::int_point centre, const hf_marker& marker) const;

    const doc_state& state_;
    const map_geometry& map_;
    map_glyph glyph_{"_marker.tga"};
    map_glyph ghost_{"_markerghost.tga"};
};

}  // namespace mesaform
