// For Affect Unbrushed Areas Only: how much of each heixel the current stroke may still change. It starts full, and
// the dabs use it up. The program has one such mask.
#pragma once

#include "heightfield/masks/intensity_map.h"

namespace mesaform {

class brush_limit_mask : public quorin::intensity_map8 {
public:
    // The heightfield's column and row of the first sample.
    int origin_x = no_limit;
    int origin_z = 0;

    static brush_limit_mask& instance();

    bool is_set() const { return origin_x >= 0; }
    quorin::int_rect covered_rect() const {
        return {origin_x, origin_z, origin_x + width() - 1, origin_z + height() - 1};
    }

    // Covers this rectangle of the heightfield, with nothing brushed yet.
    void set_brush_limit_rect(const quorin::int_rect& area);
    void clear_brush_limit();

private:
    static constexpr int no_limit = -1;

    brush_limit_mask() = default;
    brush_limit_mask(const brush_limit_mask&) = delete;
};

}  // namespace mesaform
