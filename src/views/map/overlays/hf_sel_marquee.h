// The marching ants around the selection, and the floating piece inside them.
#pragma once

#include "foundation/drawing/pixel_rect.h"
#include "foundation/raster/span_table.h"
#include "heightfield/masks/intensity_map.h"

namespace quorin {
class dib;
}

namespace mesaform {

class hf_selection;
class map_geometry;
struct hf_visualization;

class hf_sel_marquee {
public:
    explicit hf_sel_marquee(const hf_selection& selection) : selection_(selection) {}

    // The selection, the zoom, the pan or the pane's size has changed.
    void mark_for_recompute() { needs_recompute_ = true; }

    // Finds the edge pixels, if that is due.
    void recompute(const map_geometry& map);
    const quorin::pixel_rect& bounds() const { return bounds_; }  // of those

    void advance_phase() { phase_ = (phase_ + dash_period - 1) % dash_period; }

    // Both draw only inside `area`, which lies on the 24-bit bitmap.
    void draw(quorin::dib& target, const quorin::pixel_rect& area) const;
    void draw_floating_piece(quorin::dib& target, const quorin::pixel_rect& area, const map_geometry& map,
                             quorin::float_range ground_range, hf_visualization& colors, bool shaded) const;

private:
    static constexpr int dash_period = 8;

    quorin::int_rect cells_under_mask() const;
    void find_edges(const map_geometry& map);
    void mark(int x, int y);
    void list_edges();

    const hf_selection& selection_;
    quorin::intensity_map8 edges_;  // as large as the pane
    quorin::span_table rows_;
    quorin::pixel_rect bounds_;
    bool needs_recompute_ = true;
    int phase_ = 0;
};

}  // namespace mesaform
