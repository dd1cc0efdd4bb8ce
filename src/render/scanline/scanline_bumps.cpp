// The bumps and rocks of a scanline rendering: fractal micro-grids in place of cells that are large on screen, and
// heaps of turned boxes scattered over the cells, both from the rendering's one order of random draws.
#include <algorithm>
#include <cmath>
#include <limits>

#include "heightfield/surface/sampling.h"
#include "render/scanline/scanline_scene.h"
#include "render/scanline/scanline_settings.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "views/shading/hf_shading_context.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr float unset_height = 1e20f;
constexpr int deepest_rock = 9;
constexpr float cube_normal = 0.5773503f;

// The unit cube, and its faces in the order in which they are tried: the triangle that tests the facing, and the
// second triangle of the face.
constexpr std::array<FVector, 8> cube_corners{{{-0.5f, -0.5f, -0.5f},
                                               {-0.5f, 0.5f, -0.5f},
                                               {0.5f, 0.5f, -0.5f},
                                               {0.5f, -0.5f, -0.5f},
                                               {-0.5f, -0.5f, 0.5f},
                                               {-0.5f, 0.5f, 0.5f},
                                               {0.5f, 0.5f, 0.5f},
                                               {0.5f, -0.5f, 0.5f}}};

bool any_in_depth(const std::array<projected_point, 4>& corners) {
    return std::ranges::any_of(corners, &projected_point::in_depth);
}

}  // namespace

// ---- Bumps ----

void scanline_scene::draw_bumpy_cell(int column, int row, int size, float amplitude) {
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) micro_height(i, j) = unset_height;
    }
    micro_height(0, 0) = micro_height(size - 1, 0) = micro_height(0, size - 1) = micro_height(size - 1, size - 1) = 0;
    displace_midpoints(0, 0, size, size, amplitude);

    // The border stays where it is, so that the cell meets its neighbours without gaps.
    for (int j = 1; j < size - 1; ++j) {
        for (int i = 1; i < size - 1; ++i) micro_point(i, j) += micro_normal(i, j) * (2 * micro_height(i, j));
    }
    // Each point is projected once for the up to four micro-cells that meet there.
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            micro_projected(i, j) = view_.project(micro_point(i, j));
            micro_distance(i, j) = distance_from_eye(micro_point(i, j));
        }
    }

    const bool colored = target_.wants_colors();
    const double step = 1.0 / (size - 1);
    // The ground below a micro-grid point, whose elevation is known when u and v are the point's own.
    const auto ground = [&](double u, double v, int i, int j) {
        const double elevation =
            u == column + i * step && v == row + j * step ? micro_elevation(i, j) : interpolated_elevation(hf_, u, v);
        return FVector{static_cast<float>(u), static_cast<float>(elevation), static_cast<float>(v)};
    };
    const auto face_normal = [](const FVector& a, const FVector& b) {
        const FVector product = cross(a, b);
        const float length = product.length();
        return length > 0 ? product / length : FVector::unit_y();
    };

    for (int j = 0; j + 1 < size; ++j) {
        const double v0 = row + j * step;
        // The colours on the right of the last micro-cell drawn in this row, at `right_u`: the next one's left ones
        // when it starts there.
        double right_u = std::numeric_limits<double>::quiet_NaN();
        _RGBcolor right_top;
        _RGBcolor right_bottom;
        for (int i = 0; i + 1 < size; ++i) {
            const double u0 = column + i * step;
            const FVector& q00 = micro_point(i, j);
            const FVector& q10 = micro_point(i + 1, j);
            const FVector& q01 = micro_point(i, j + 1);
            const FVector& q11 = micro_point(i + 1, j + 1);
            const std::array<projected_point, 4> projected{micro_projected(i, j), micro_projected(i + 1, j),
                                                           micro_projected(i, j + 1), micro_projected(i + 1, j + 1)};
            if (!any_in_depth(projected)) continue;

            const FVector first_normal = face_normal(q01 - q00, q10 - q00);
            for (scanline_vertex& corner : triangle_) corner.normal = first_normal;
            if (colored) {
                const bool follows = u0 == right_u;
                triangle_[0].color = follows ? right_top : shading_.shade_point(ground(u0, v0, i, j));
                triangle_[1].color = shading_.shade_point(ground(u0 + step, v0, i + 1, j));
                triangle_[2].color = follows ? right_bottom : shading_.shade_point(ground(u0, v0 + step, i, j + 1));
                right_top = triangle_[1].color;
            }
            triangle_[0].position = q00;
            triangle_[1].position = q10;
            triangle_[2].position = q01;
            triangle_[0].point = projected[0].point();
            triangle_[1].point = projected[1].point();
            triangle_[2].point = projected[2].point();
            triangle_[0].distance = micro_distance(i, j);
            triangle_[1].distance = micro_distance(i + 1, j);
            triangle_[2].distance = micro_distance(i, j + 1);
            record_triangle(projected[0].in_front && projected[1].in_front && projected[2].in_front);

            triangle_[0].normal = triangle_[1].normal;
            triangle_[1].normal = face_normal(q01 - q10, q11 - q10);
            if (colored) {
                triangle_[0].color = triangle_[1].color;
                triangle_[1].color = shading_.shade_point(ground(u0 + step, v0 + step, i + 1, j + 1));
                right_u = u0 + step;
                right_bottom = triangle_[1].color;
            }
            triangle_[0].position = q10;
            triangle_[1].position = q11;
            triangle_[0].point = projected[1].point();
            triangle_[1].point = projected[3].point();
            triangle_[0].distance = triangle_[1].distance;
            triangle_[1].distance = micro_distance(i + 1, j + 1);
            record_triangle(projected[1].in_front && projected[3].in_front && projected[2].in_front);
        }
    }
}

void scanline_scene::displace_midpoints(int column, int row, int full_size, int block_size, float amplitude) {
    float roughness = 0.2f;
    if (random_.fraction() < 0.15f) {
        const float draw = random_.fraction();
        roughness = draw * draw + 0.05f;
    }
    const int last = block_size - 1;
    const int half = block_size / 2;
    const float h00 = micro_height(column, row);
    const float h10 = micro_height(column + last, row);
    const float h01 = micro_height(column, row + last);
    const float h11 = micro_height(column + last, row + last);
    const float q = random_.fraction();
    micro_height(column + half, row + half) =
        (h00 + h10 + h01 + h11) / 4 + (q - 0.5f) * amplitude * roughness * static_cast<float>(block_size) / full_size;

    const auto set_if_unset = [this](int i, int j, float value) {
        float& height = micro_height(i, j);
        if (height == unset_height) height = value;
    };
    set_if_unset(column + half, row, (h00 + h10) / 2);
    set_if_unset(column + last, row + half, (h10 + h11) / 2);
    set_if_unset(column + half, row + last, (h01 + h11) / 2);
    set_if_unset(column, row + half, (h00 + h01) / 2);

    if (block_size < 4) return;
    const int quarter = half + 1;
    displace_midpoints(column, row, full_size, quarter, amplitude);
    displace_midpoints(column + half, row, full_size, quarter, amplitude);
    displace_midpoints(column, row + half, full_size, quarter, amplitude);
    displace_midpoints(column + half, row + half, full_size, quarter, amplitude);
}

// ---- Rocks ----

void scanline_scene::place_rock(int column, int row, const std::array<float, 4>& elevations) {
    const float low = corner_min(elevations);
    const float high = corner_max(elevations);
    const float middle = (high + low) / 2;
    const float x = std::max(static_cast<float>(column) + random_.fraction() - 0.5f, 0.0f);
    const float z = std::max(static_cast<float>(row) + random_.fraction() - 0.5f, 0.0f);

    rock first;
    first.centre = shape_.map_scene_point(x, middle, z);
    const float width = random_.fraction() + 0.5f;
    const float depth = random_.fraction() + 0.5f;
    first.size = {width, std::max(high - low, 0.25f), depth};
    // A rock too small to be drawn draws for its box's turn all the same, and that is all it does.
    if (below_detail(first)) {
        random_.discard<draws_for_a_turn>();
        return;
    }

    first.color = shading_.shade_heixel(column, row);
    const FVector a = shape_.map_scene_point(column, elevations[0], row);
    const FVector b = shape_.map_scene_point(column + 1, elevations[1], row);
    const FVector c = shape_.map_scene_point(column, elevations[2], row + 1);
    first.orientation.forward = (c - a).normalized();
    first.orientation.right = (b - a).normalized();
    first.orientation.up = cross(FVector(first.orientation.forward), FVector(first.orientation.right));
    draw_rock_cluster(first);
}

// On the flat shape a cell's rock lies within half a diagonal of the cell's corner, at the middle height, and measures
// at most 1.5 x its height x 1.5; a ball around all of those that lies below the level of detail holds every rock the
// cell can place. This is worked out for all cells at once, before the draws.
bool scanline_scene::rocks_below_detail(int column, int row, const std::array<float, 4>& elevations) const {
    if (!flat_) return false;
    const float low = corner_min(elevations);
    const float high = corner_max(elevations);
    const FVector corner = flat_->scene_point(column, (high + low) / 2, row);
    const float rounding = 4 * std::numeric_limits<float>::epsilon() *
                           std::max({std::abs(corner.x), std::abs(corner.y), std::abs(corner.z), 1.0f});
    constexpr float widest = 1.5f;
    const FVector largest{widest, std::max(high - low, 0.25f), widest};
    const float radius = (0.5f * largest.length() + 0.70711f) * 1.0001f + rounding;
    return view_.ball_projects_below(corner, radius, settings_.level_of_detail);
}

// Most rocks of a distant terrain are far below the level of detail, which a ball around the box shows before the box
// is turned. The ball allows for the rounding of the corners' floats.
bool scanline_scene::below_detail(const rock& box) const {
    const float rounding = 4 * std::numeric_limits<float>::epsilon() *
                           std::max({std::abs(box.centre.x), std::abs(box.centre.y), std::abs(box.centre.z), 1.0f});
    const float radius = 0.5f * box.size.length() * 1.0001f + rounding;
    return view_.ball_projects_below(box.centre, radius, settings_.level_of_detail);
}

void scanline_scene::draw_rock_cluster(const rock& box) {
    if (!draw_rock_box(box) || box.level >= deepest_rock) return;
    for (int child = 0; child < 4; ++child) {
        const float dx = random_.fraction() - 0.5f;
        const float dz = random_.fraction() - 0.5f;
        rock smaller = box;
        smaller.centre += box.orientation.transform({dx, 0, dz}) * (2.0f / static_cast<float>(box.level));
        smaller.size = box.size * 0.75f;
        smaller.level = box.level + 1;
        draw_rock_cluster(smaller);
    }
}

bool scanline_scene::draw_rock_box(const rock& box) {
    const float r1 = random_.fraction();
    const float r2 = random_.fraction();
    const float r3 = random_.fraction();
    const float turn = random_.fraction() * 180;
    if (below_detail(box)) return false;

    const FVector axis = FVector{0.5f * r2, 1 - 0.5f * r1, 0.5f * r3}.normalized();
    CFMatrix rotation;
    rotation.set_axis_rotation(axis, turn);

    scanline_box corners;
    double low_x = 30000, low_y = 30000, high_x = -30000, high_y = -30000;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const FVector& unit = cube_corners[i];
        scanline_vertex& corner = corners[i];
        corner.position =
            rotation.rotate_vector({unit.x * box.size.x, unit.y * box.size.y, unit.z * box.size.z}) + box.centre;
        corner.normal = rotation.transform(unit * (2 * cube_normal));
        const projected_point at = view_.project_unscaled(corner.position);
        if (!at.projected || at.depth <= 0 || at.depth > 1) return false;
        low_x = std::min(low_x, at.x);
        high_x = std::max(high_x, at.x);
        low_y = std::min(low_y, at.y);
        high_y = std::max(high_y, at.y);
        corner.point = projected_point{.x = at.x * view_.scale, .y = at.y * view_.scale}.point();
        corner.distance = distance_from_eye(corner.position);
    }
    if (low_x >= view_.width || low_y >= view_.height || high_x < 0 || high_y < 0) return false;
    const double detail = settings_.level_of_detail;
    if (high_x - low_x <= detail && high_y - low_y <= detail) return false;

    if (target_.wants_colors()) {
        for (scanline_vertex& corner : corners) corner.color = box.color;
    }
    record_box(corners);
    return true;
}

}  // namespace mesaform
