// What goes into the surface normals of a heightfield.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"

namespace quorin {

// The fan of triangles around a post whose normals are averaged. The numbers are stored in render settings; an unknown
// one counts as four_triangles.
enum class normal_method { one_triangle = 0, four_triangles = 1, six_triangles = 2, eight_triangles = 3 };

// A triangle of a post and two of its neighbours, given as offsets from it.
struct fan_triangle {
    int_point second;
    int_point third;
};

// For a grid of at least 2 x 2 posts. On its border the method makes no difference.
std::span<const fan_triangle> normal_fan(int_size grid, int_point post, normal_method method);

// The corner normals of the cell that was sampled last. Each thread that samples keeps one of its own. It notices by
// itself when it is out of date, and may be used with one heightfield after another.
class corner_normal_cache {
private:
    friend class heightfield;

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

// (p0 - p1) x (p2 - p1) at unit length.
inline FVector triangle_normal(const FVector& p0, const FVector& p1, const FVector& p2) {
    return cross(p0 - p1, p2 - p1).normalized();
}

inline FVector upward_triangle_normal(const FVector& p0, const FVector& p1, const FVector& p2) {
    const FVector normal = triangle_normal(p0, p1, p2);
    return normal.y < 0 ? -normal : normal;
}

}  // namespace quorin
