// The surface of a heightfield between its posts, its slope and its quick shade.
//
// A post stands at (column, elevation * scale, row).
#pragma once

#include <cstdint>

#include "foundation/geometry/vector.h"
#include "heightfield/heightfield.h"

namespace quorin {

class corner_normal_cache;

double interpolated_elevation(const heightfield& grid, double x, double z);
FVector interpolated_normal(const heightfield& grid, double x, double z, float scale = 1);
FVector interpolated_normal(const heightfield& grid, double x, double z, float scale,
                            corner_normal_cache& corners);     // for many
double slope_at(const heightfield& grid, double x, double z);  // in degrees

// A quick shade from 0 to 1 for the map, from the rise over the north-west neighbour. Flat ground has 0.75.
float gradient_at(const heightfield& grid, int column, int row);

// The corner normals of the cell that was sampled last. Each thread that samples keeps one of its own. It notices by
// itself when it is out of date, and may be used with one heightfield after another.
class corner_normal_cache {
private:
    friend FVector interpolated_normal(const heightfield& grid, double x, double z, float scale,
                                       corner_normal_cache& corners);

    struct key {
        std::uint64_t revision = 0;  // no heightfield has 0
        int_point cell;
        float scale = 0;
        bool all_corners = false;

        friend bool operator==(const key&, const key&) = default;
    };

    key key_;
    FVector top_left_, top_right_, bottom_left_, bottom_right_;
};

}  // namespace quorin
