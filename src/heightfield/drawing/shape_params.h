// The shapes that can be drawn into a heightfield. They may reach outside it.
#pragma once

#include "foundation/geometry/int_rect.h"
#include "heightfield/merge_function.h"

namespace quorin {

// The whole line has the start's elevation and width.
struct hf_line_params {
    int_point start;  // column and row
    int_point end;
    double start_elevation = 0;
    double end_elevation = 0;
    double start_width = 1;
    double end_width = 1;
    merge_mode merge = merge_mode::replace;
    bool anti_alias = false;

    // No post outside is changed.
    int_rect reach() const;
};

// A rectangle, or the ellipse inscribed in it.
struct hf_shape_params {
    int_rect bounds;  // with its edges in order
    bool fill = false;
    bool stroke = false;
    float fill_elevation = 0;
    float stroke_elevation = 0;
    int stroke_width = 0;  // of a band that straddles the edge
    merge_mode merge = merge_mode::replace;

    // No post outside is changed, whether it is the rectangle or the ellipse.
    int_rect reach() const;
};

}  // namespace quorin
