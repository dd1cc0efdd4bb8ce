#include "render/scanline/flat_posts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/system/processors.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/normals.h"
#include "scene/base_shapes/hf_uv_map.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr float shortest_normal = 0.00001f;

// The shape maps (u, e, v) to itself, so a corner is its column, elevation and row, and the flat shape's elevation
// moves a point straight up, which stands in for a fan triangle without area.
[[gnu::always_inline]] inline FVector fan_normal(const heightfield& hf, int column, int row,
                                                 std::span<const fan_triangle> fan) {
    const auto point_at = [&](int_point offset) {
        const int x = column + offset.x;
        const int z = row + offset.y;
        return FVector{static_cast<float>(x), hf.elevation(x, z), static_cast<float>(z)};
    };
    const FVector centre = point_at({});
    FVector last_normal = FVector::unit_y();  // a triangle without area counts like the one before it
    FVector sum;
    for (const fan_triangle& triangle : fan) {
        const FVector second = point_at(triangle.second);
        const FVector normal = cross(centre - second, point_at(triangle.third) - second);
        if (const float length = normal.length(); length >= shortest_normal) last_normal = normal / length;
        sum += last_normal;
    }
    const FVector mean = sum / static_cast<float>(fan.size());
    return mean.length() > shortest_normal ? mean.normalized() : FVector::unit_y();
}

// Eight neighbouring inner posts of a row at once, a float lane for each, by the same steps as fan_normal: every
// operation is the same IEEE one on each lane, and the corners' column and row differences are whole numbers, so
// each lane's normal has the bits of its post's own. Where a length's square overflows, which the vector's length
// scales around, the group is left to the plain loop; false then.
#pragma GCC diagnostic ignored "-Wpsabi"
constexpr int lane_count = 8;
using lanes = float __attribute__((vector_size(lane_count * sizeof(float))));
using lane_mask = int __attribute__((vector_size(lane_count * sizeof(int))));

[[gnu::always_inline]] inline lanes splat(float value) {
    lanes all;
#pragma GCC unroll 8
    for (int k = 0; k < lane_count; ++k) all[k] = value;
    return all;
}

[[gnu::always_inline]] inline lanes root(const lanes& values) {
    lanes roots;
#pragma GCC unroll 8
    for (int k = 0; k < lane_count; ++k) roots[k] = std::sqrt(values[k]);
    return roots;
}

[[gnu::always_inline]] inline bool any(const lane_mask& mask) {
    int found = 0;
#pragma GCC unroll 8
    for (int k = 0; k < lane_count; ++k) found |= mask[k];
    return found != 0;
}

[[gnu::always_inline]] inline bool lane_normals(const heightfield& hf, int column, int row,
                                                std::span<const fan_triangle> fan, FVector* out) {
    const float* const rows[3] = {hf.row(row - 1).data(), hf.row(row).data(), hf.row(row + 1).data()};
    const auto elevations_at = [&](int_point offset) {
        lanes values;
        std::memcpy(&values, rows[offset.y + 1] + column + offset.x, sizeof values);
        return values;
    };
    // What fan_normal takes as the difference of two columns or rows, exactly.
    const auto apart = [](int to, int from) { return static_cast<float>(to) - static_cast<float>(from); };
    const lanes centre = elevations_at({});
    const lanes zero = splat(0);
    lanes last_x = zero, last_y = splat(1), last_z = zero;
    lanes sum_x = zero, sum_y = zero, sum_z = zero;
    lane_mask overflows{};
    const lanes largest = splat(std::numeric_limits<float>::max());
    for (const fan_triangle& triangle : fan) {
        const int_point s = triangle.second, t = triangle.third;
        const lanes second = elevations_at(s);
        // centre - second and third - second
        const float ax = apart(column, column + s.x), az = apart(row, row + s.y);
        const float bx = apart(column + t.x, column + s.x), bz = apart(row + t.y, row + s.y);
        const lanes ay = centre - second;
        const lanes by = elevations_at(t) - second;
        const lanes nx = ay * bz - az * by;
        const lanes ny = splat(az * bx - ax * bz);
        const lanes nz = ax * by - ay * bx;
        const lanes squared = nx * nx + ny * ny + nz * nz;
        overflows |= squared > largest;
        const lanes length = root(squared);
        const lane_mask counts = length >= splat(shortest_normal);
        last_x = counts ? nx / length : last_x;
        last_y = counts ? ny / length : last_y;
        last_z = counts ? nz / length : last_z;
        sum_x += last_x;
        sum_y += last_y;
        sum_z += last_z;
    }
    const lanes count = splat(static_cast<float>(fan.size()));
    const lanes mean_x = sum_x / count, mean_y = sum_y / count, mean_z = sum_z / count;
    const lanes squared = mean_x * mean_x + mean_y * mean_y + mean_z * mean_z;
    overflows |= squared > largest;
    if (any(overflows)) return false;
    const lanes length = root(squared);
    const lane_mask upright = length > splat(shortest_normal);
    const lanes x = upright ? mean_x / length : zero;
    const lanes y = upright ? mean_y / length : splat(1);
    const lanes z = upright ? mean_z / length : zero;
    for (int k = 0; k < lane_count; ++k) out[k] = {x[k], y[k], z[k]};
    return true;
}

// Posts `column` to `end` - 1 of an inner row, none on the border, at least a lane's count of them; the column of
// the first left to the plain loop.
[[gnu::always_inline]] inline int inner_lane_run(const heightfield& hf, int row, int column, int end,
                                                 std::span<const fan_triangle> fan, std::span<FVector> normals) {
    for (; column + lane_count <= end; column += lane_count) {
        if (!lane_normals(hf, column, row, fan, &normals[static_cast<std::size_t>(column)])) break;
    }
    return column;
}

int inner_lanes_plain(const heightfield& hf, int row, int column, int end, std::span<const fan_triangle> fan,
                      std::span<FVector> normals) {
    return inner_lane_run(hf, row, column, end, fan, normals);
}

#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::flatten]] int inner_lanes_wide(const heightfield& hf, int row, int column, int end,
                                                           std::span<const fan_triangle> fan,
                                                           std::span<FVector> normals) {
    return inner_lane_run(hf, row, column, end, fan, normals);
}
#endif

}  // namespace

flat_posts::flat_posts(const heightfield& hf, const hf_uv_map& shape)
    : hf_(hf), offset_(shape.offset()), method_(normal_comp_method(hf)) {}

FVector flat_posts::vertex_normal(int column, int row) const {
    if (hf_.width() < 2 || hf_.breadth() < 2) return FVector::unit_y();
    return fan_normal(hf_, column, row, normal_fan(hf_.size(), {column, row}, method_));
}

// The inner posts of a row share one fan, and a loop without calls lets the roots and divisions of neighbouring posts
// overlap.
void flat_posts::vertex_normals(int row, int first, int end, std::span<FVector> normals) const {
    int column = first;
    if (hf_.width() >= 3 && row > 0 && row < hf_.breadth() - 1) {
        const std::span<const fan_triangle> fan = normal_fan(hf_.size(), {1, row}, method_);
        for (; column < end && column < 1; ++column)
            normals[static_cast<std::size_t>(column)] = vertex_normal(column, row);
        const int inner_end = std::min(end, hf_.width() - 1);
        // Lanes of eight first, then one by one whatever they leave.
#if defined(__x86_64__)
        column = has_wide_vectors() ? inner_lanes_wide(hf_, row, column, inner_end, fan, normals)
                                    : inner_lanes_plain(hf_, row, column, inner_end, fan, normals);
#else
        column = inner_lanes_plain(hf_, row, column, inner_end, fan, normals);
#endif
        for (; column < inner_end; ++column) {
            normals[static_cast<std::size_t>(column)] = fan_normal(hf_, column, row, fan);
        }
    }
    for (; column < end; ++column) normals[static_cast<std::size_t>(column)] = vertex_normal(column, row);
}

}  // namespace mesaform
