// The normals of a shaped surface, at its posts and between them.
#include <algorithm>
#include <optional>

#include "foundation/numbers/to_int.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/normals.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "views/scene/geometry/shaped_surface.h"

namespace mesaform {

using namespace quorin;

namespace {

// Below this length a cross product or a mean is treated as having no direction.
constexpr float shortest_normal = 0.00001f;

FVector lerp(const FVector& from, const FVector& to, double t) {
    return from + (to - from) * static_cast<float>(t);
}

}  // namespace

// Averages the unit normals of the triangles around the post, so that each counts alike whatever
// its area. The normal computation method set on the heightfield decides which triangles the fan
// holds.
FVector shaped_surface::get_vertex_normal(int column, int row) const {
    if (hf_.width() < 2 || hf_.breadth() < 2) return FVector::unit_y();

    const auto point_at = [&](int_point offset) {
        const int_point post{column + offset.x, row + offset.y};
        return shape_->map_model_point(post.x, hf_.elevation(post.x, post.y), post.y);
    };
    const FVector centre = point_at({});
    const auto fan = normal_fan(hf_.size(), {column, row}, normal_comp_method(hf_));

    // A triangle without area, as at a pole, counts like the one before it.
    std::optional<FVector> last_normal;
    FVector sum;
    for (const fan_triangle& triangle : fan) {
        const FVector second = point_at(triangle.second);
        const FVector normal = cross(centre - second, point_at(triangle.third) - second);
        if (const float length = normal.length(); length >= shortest_normal) last_normal = normal / length;
        // Reached with no normal only while all triangles so far had no area. It guarantees a
        // value for the dereference below.
        if (!last_normal) last_normal = shape_->displacement_direction(column, row);
        sum += *last_normal;
    }
    const FVector mean = sum / static_cast<float>(fan.size());
    // Opposed normals can cancel out to nearly nothing, which could not be normalized.
    return mean.length() > shortest_normal ? mean.normalized() : FVector::unit_y();
}

// `normals` needs room for each sample: columns 0 to 8 by a step of 4 take three entries a row. On
// the flat shape the heightfield's own normals serve, without mapping any points.
void shaped_surface::fill_vertex_normals(std::span<FVector> normals, const int_rect& area, int step_x,
                                         int step_z) const {
    const bool flat = is_flat();
    auto out = normals.begin();
    for (int row = area.top; row <= area.bottom; row += step_z) {
        for (int column = area.left; column <= area.right; column += step_x) {
            *out++ = flat ? normal_at(hf_, column, row) : get_vertex_normal(column, row);
        }
    }
}

FVector shaped_surface::get_normal_at(double x, double z) const {
    return get_normal_at(x, z, [this](int column, int row) { return get_vertex_normal(column, row); });
}

FVector shaped_surface::get_normal_at(double x, double z, const std::function<FVector(int, int)>& posts) const {
    // Points outside the extents take the nearest border post; the clamped fractions keep those
    // before the first post from going negative.
    const auto [column, row] = hf_.extents().clamp_point({to_int(x), to_int(z)});
    const double fx = std::max(x - column, 0.0);
    const double fz = std::max(z - row, 0.0);

    const FVector n00 = posts(column, row);
    // The last column and row have no cell after them, so their post's normal is used alone.
    const bool smooth = interpolates_normals(hf_) && column < hf_.width() - 1 && row < hf_.breadth() - 1;
    if (!smooth || (fx == 0 && fz == 0)) return n00;

    // The cell is two triangles that share the diagonal from the post.
    const FVector n11 = posts(column + 1, row + 1);
    // The point on the diagonal at the same z, where both fractions equal fz.
    const FVector on_diagonal = lerp(n00, n11, fz);
    if (fx == fz) return on_diagonal.normalized_or_up();
    if (fx > fz) {
        const FVector on_right_edge = lerp(posts(column + 1, row), n11, fz);
        // For fx = 0.75 and fz = 0.25 the weight is 0.25 / 0.75, a third of the way from the right
        // edge at 1 back to the diagonal at 0.25, which is 0.75 again.
        return lerp(on_right_edge, on_diagonal, (1 - fx) / (1 - fz)).normalized_or_up();
    }
    const FVector on_left_edge = lerp(n00, posts(column, row + 1), fz);
    // Here fx < fz, so fz is above zero and the division is sound.
    return lerp(on_left_edge, on_diagonal, fx / fz).normalized_or_up();
}

}  // namespace mesaform
