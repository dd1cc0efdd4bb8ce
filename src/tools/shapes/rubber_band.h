// The outline of a shape while it is dragged, inverted on the map pane's window. Inverting the same band again takes it
// away, so the tool keeps the one it showed last.
#pragma once

#include <vector>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"

namespace mesaform {

class map_pane;

class rubber_band {
public:
    // For a window of this size.
    explicit rubber_band(quorin::int_size window) : window_(window) {}

    // Strokes of `width` pixels along the segment. Odd widths run through pixel centres and even ones along pixel
    // edges, so that a level stroke covers whole rows. A segment without length adds nothing.
    void add_segment(quorin::DPoint from, quorin::DPoint to, int width);

    bool empty() const { return pixels_.empty(); }

    // Each pixel once, however many strokes cover it, as far as it lies on the window.
    void invert_on(map_pane& pane);

private:
    quorin::int_size window_;
    std::vector<quorin::int_point> pixels_;
    bool settled_ = false;  // sorted, without repeats
};

}  // namespace mesaform
