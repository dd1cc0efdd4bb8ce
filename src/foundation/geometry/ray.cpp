/*
 * Meets rays with triangles and boxes, and folds texture coordinates. The box test starts with the
 * interval from 0 to `farthest` and has clip_to_slab narrow it for x, y and z in turn, giving up
 * at the first axis that leaves nothing. Distances are multiples of the ray's direction, so they
 * are lengths only when that is a unit vector.
 */
#include "foundation/geometry/ray.h"

#include <cmath>

namespace quorin {

namespace {

constexpr double epsilon = 1e-6;
constexpr double farthest = 2e10;
constexpr float parallel_limit = 0.0001f;

// Narrows the interval to the part between two opposite faces; false when none of it lies there.
// An end only moves when it would move by at least `slack`.
bool clip_to_slab(ray_interval& interval, float origin, float direction, float min, float max, double slack) {
    // A ray almost parallel to the faces keeps its origin's coordinate, which avoids dividing by
    // almost nothing. The negated test sends a NaN direction this way too.
    if (!(std::abs(direction) > parallel_limit)) return !(origin < min || origin > max);

    const auto t_at = [&](double face) { return (face - origin) / direction; };
    // A ray running downwards leaves through the lower face: from 5 with direction -1, the slab
    // from 0 to 2 is entered at 3 and left at 5.
    const double exit = t_at(direction < 0 ? min : max);
    if (exit < interval.t_near) return false;
    if (exit <= interval.t_far - slack) interval.t_far = exit;

    const double entry = t_at(direction < 0 ? max : min);
    // From an origin inside the slab the entry is negative, so t_near stays put.
    if (entry >= interval.t_near + slack) {
        if (entry > interval.t_far) return false;
        interval.t_near = entry;
    }
    return true;
}

double precise_dot(const FVector& a, const FVector& b) {
    return dot(a.as<double>(), b.as<double>());
}

float wrapped(float value) {
    // fmod keeps the sign: -0.25 becomes 0.75, while -1 becomes 0 + 1.
    if (value < 0) return std::fmod(value, 1.0f) + 1;
    return value >= 1 ? std::fmod(value, 1.0f) : value;
}

}  // namespace

// The method of Möller and Trumbore.
std::optional<triangle_hit> fray::intersect_triangle(std::span<const FVector, 3> vertices) const {
    const FVector edge1 = vertices[1] - vertices[0];
    const FVector edge2 = vertices[2] - vertices[0];
    const FVector p = cross(direction, edge2);
    const double determinant = precise_dot(edge1, p);
    // Near 0 when the ray runs parallel to the triangle's plane or the triangle has hardly any
    // area.
    if (std::abs(determinant) < epsilon) return std::nullopt;

    const FVector from_vertex = origin - vertices[0];
    const double u = precise_dot(from_vertex, p) / determinant;
    if (u < 0 || u > 1) return std::nullopt;

    const FVector q = cross(from_vertex, edge1);
    const double v = precise_dot(direction, q) / determinant;
    // As u is at least 0 by now, the sum also rules out a v above 1.
    if (v < 0 || u + v > 1) return std::nullopt;

    const double t = precise_dot(edge2, q) / determinant;
    return triangle_hit{static_cast<float>(u), static_cast<float>(v), static_cast<float>(t)};
}

std::array<FVector, 8> fbox::corners() const {
    return {{{min.x, min.y, min.z},
             {max.x, min.y, min.z},
             {max.x, min.y, max.z},
             {min.x, min.y, max.z},
             {min.x, max.y, min.z},
             {max.x, max.y, min.z},
             {max.x, max.y, max.z},
             {min.x, max.y, max.z}}};
}

std::optional<ray_interval> fbox::intersect_ray(const fray& ray) const {
    ray_interval interval{0, farthest};
    const bool crosses = clip_to_slab(interval, ray.origin.x, ray.direction.x, min.x, max.x, 0) &&
                         clip_to_slab(interval, ray.origin.y, ray.direction.y, min.y, max.y, end_slack) &&
                         clip_to_slab(interval, ray.origin.z, ray.direction.z, min.z, max.z, end_slack);
    if (!crosses || interval.t_far < epsilon) return std::nullopt;
    return interval;
}

void wrap_uv(float& u, float& v) {
    u = wrapped(u);
    v = wrapped(v);
}

}  // namespace quorin
