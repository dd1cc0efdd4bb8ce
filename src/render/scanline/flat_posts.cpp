#include "render/scanline/flat_posts.h"

#include <algorithm>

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
        for (; column < inner_end; ++column) {
            normals[static_cast<std::size_t>(column)] = fan_normal(hf_, column, row, fan);
        }
    }
    for (; column < end; ++column) normals[static_cast<std::size_t>(column)] = vertex_normal(column, row);
}

}  // namespace mesaform
