// An anti-aliased line one pixel wide, as a list of pixels with weights.
#pragma once

#include <vector>

#include "foundation/geometry/int_rect.h"

namespace quorin {

// One pixel of the line, with the coverage of it and of its two neighbours across the line.
struct line_sample {
    int_point position;
    float before = 0;
    float weight = 0;
    float after = 0;
};

struct CDDAFillAA {
    std::vector<line_sample> steps;

    // True when there is one step for each column, so that a pixel's neighbours are above and below it.
    bool x_major = true;

    // Both ends are included.
    static CDDAFillAA sample_line(int_point from, int_point to);
};

}  // namespace quorin
