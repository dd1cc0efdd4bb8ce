// Lines of sight, and where they meet triangles and boxes.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "foundation/geometry/vector.h"

namespace quorin {

struct triangle_hit {
    float u = 0;  // the weight of the second vertex
    float v = 0;  // the weight of the third
    float t = 0;  // along the ray; negative behind its origin
};

struct fray {
    FVector origin;
    FVector direction;

    void set_origin(const FVector& point) { origin = point; }
    void aim_at(const FVector& target) { direction = (target - origin).normalized(); }

    constexpr FVector point_at(float t) const { return t * direction + origin; }

    // Either face counts, and so does a triangle behind the origin.
    std::optional<triangle_hit> intersect_triangle(std::span<const FVector, 3> vertices) const;
};

// The stretch of a ray inside a box. It begins at 0 when the origin is inside.
struct ray_interval {
    double t_near = 0;
    double t_far = 0;
};

// A box whose faces are parallel to the axes.
struct fbox {
    // An end of the interval is left where it is when the next face lies nearer to it than this, so an end may fall
    // short of the face that the ray meets there by up to this much.
    static constexpr double end_slack = 1e-6;

    FVector min;
    FVector max;

    // Round the bottom face from `min`, along x first; then likewise round the top.
    std::array<FVector, 8> corners() const;

    std::optional<ray_interval> intersect_ray(const fray& ray) const;
};

// Folds texture coordinates into the unit square. Negative ones can come out as exactly 1.
void wrap_uv(float& u, float& v);

}  // namespace quorin
