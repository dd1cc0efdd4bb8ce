// The posts on the edge of a selection as it was at one moment, so that the mask may change while they are visited.
#pragma once

#include "heightfield/masks/mask_map16.h"

namespace mesaform {

class outline_posts {
public:
    explicit outline_posts(const quorin::mask_map16& mask) : bounds_(mask.trace_outline(edge_).bounds) {}

    // Calls `visit(column, row)`, row after row.
    template <class Visit>
    void for_each(Visit visit) const {
        for (int row = bounds_.top; row <= bounds_.bottom; ++row) {
            for (int column = bounds_.left; column <= bounds_.right; ++column) {
                if (edge_.get_bit(column, row)) visit(column, row);
            }
        }
    }

    const quorin::int_rect& bounds() const { return bounds_; }

private:
    quorin::intensity_map1 edge_;
    quorin::int_rect bounds_;
};

}  // namespace mesaform
