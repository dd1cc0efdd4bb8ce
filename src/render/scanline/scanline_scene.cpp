#include "render/scanline/scanline_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

#include "document/doc.h"
#include "foundation/system/processors.h"
#include "foundation/system/strips.h"
#include "heightfield/surface/sampling.h"
#include "render/raytracer/render_masks.h"
#include "render/scanline/scanline_bumps.h"
#include "render/scanline/scanline_settings.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

// The box, unless the cell lies outside the picture or spans its whole width or height.
std::optional<cell_box> visible_box(const cell_box& box, int width, int height) {
    if (box.min_x >= width || box.max_x < 0 || (box.min_x < 0 && box.max_x >= width)) return std::nullopt;
    if (box.min_y >= height || box.max_y < 0 || (box.min_y < 0 && box.max_y >= height)) return std::nullopt;
    return box;
}

// What the drawn cells of a row cover of the picture; of the picture only, since beside the eye a box may reach as
// far as int goes, past where a rectangle can be measured. Every box that is drawn meets the picture, and cutting a
// number to the picture keeps the order of numbers, so the bounds of the boxes cut to the picture are the bounds of
// each box cut to it: a row's loop keeps four plain minima and maxima.
struct covered_area {
    int min_x = std::numeric_limits<int>::max();
    int min_y = std::numeric_limits<int>::max();
    int max_x = std::numeric_limits<int>::min();
    int max_y = std::numeric_limits<int>::min();

    void add(const cell_box& box) {
        min_x = std::min(min_x, box.min_x);
        min_y = std::min(min_y, box.min_y);
        max_x = std::max(max_x, box.max_x);
        max_y = std::max(max_y, box.max_y);
    }
    std::optional<int_rect> within(const int_rect& picture) const {
        if (min_x > max_x) return std::nullopt;
        return int_rect{min_x, min_y, max_x, max_y}.intersected(picture);
    }
};

// Truncation keeps the order of values, so the truncated least is the least of the truncated; only NaN, which the least
// of doubles passes over, breaks that. Each value on its own: packed into vectors, the points would wait for their
// stores to be read back. Inlined into the loops over every cell, which then keep the box in registers.
[[gnu::always_inline]] inline std::optional<cell_box> box_of_pixels(int_point a, int_point b, int_point c, int_point d,
                                                                    int width, int height) {
    const int ax = a.x, bx = b.x, cx = c.x, dx = d.x;
    const int ay = a.y, by = b.y, cy = c.y, dy = d.y;
    const cell_box box{std::min(std::min(ax, bx), std::min(cx, dx)), std::min(std::min(ay, by), std::min(cy, dy)),
                       std::max(std::max(ax, bx), std::max(cx, dx)), std::max(std::max(ay, by), std::max(cy, dy))};
    return visible_box(box, width, height);
}

}  // namespace

std::optional<cell_box> cell_box_of(const std::array<projected_point, 4>& corners, int width, int height) {
    double low_x = corners[0].x, high_x = corners[0].x, low_y = corners[0].y, high_y = corners[0].y;
    for (const projected_point& corner : corners) {
        low_x = std::min(low_x, corner.x);
        high_x = std::max(high_x, corner.x);
        low_y = std::min(low_y, corner.y);
        high_y = std::max(high_y, corner.y);
    }
    return visible_box(
        {saturated_trunc(low_x), saturated_trunc(low_y), saturated_trunc(high_x), saturated_trunc(high_y)}, width,
        height);
}

std::optional<cell_box> cell_box_of(int_point a, int_point b, int_point c, int_point d, int width, int height) {
    return box_of_pixels(a, b, c, d, width, height);
}

// Each value as the per-cell test of the rocks takes it, so that a run's ball and a cell's agree to the bit.
void rock_heights::measure(std::span<const float> top, std::span<const float> bottom, int first, int last) {
    const auto count = static_cast<std::size_t>(std::max(last + 1, 0));
    if (middle.size() < count) {
        middle.resize(count);
        height.resize(count);
    }
    for (int c = first; c <= last; ++c) {
        const auto left = static_cast<std::size_t>(c);
        const std::array<float, 4> elevations{top[left], top[left + 1], bottom[left], bottom[left + 1]};
        const float low = corner_min(elevations);
        const float high = corner_max(elevations);
        middle[left] = (high + low) / 2;
        height[left] = high - low;
    }
}

std::optional<scene_ball> rock_ball_along(const flat_posts& posts, int row, std::span<const float> top,
                                          std::span<const float> bottom, int first, int last) {
    rock_heights cells;
    cells.measure(top, bottom, first, last);
    return rock_ball_along(posts, row, cells, first, last);
}

// Every cell's rocks lie within half a diagonal of the cell's corner at its middle height, in boxes of at most 1.5 x
// its height x 1.5. Those corners lie in the box between the lowest middle height at the run's first corner and the
// highest at its last, and no cell's height is more than the largest.
std::optional<scene_ball> rock_ball_along(const flat_posts& posts, int row, const rock_heights& cells, int first,
                                          int last) {
    float lowest_middle = std::numeric_limits<float>::max();
    float highest_middle = std::numeric_limits<float>::lowest();
    float largest_height = 0;
    for (int c = first; c <= last; ++c) {
        const auto i = static_cast<std::size_t>(c);
        lowest_middle = std::min(lowest_middle, cells.middle[i]);
        highest_middle = std::max(highest_middle, cells.middle[i]);
        largest_height = std::max(largest_height, cells.height[i]);
    }
    if (!std::isfinite(lowest_middle) || !std::isfinite(highest_middle) || !std::isfinite(largest_height)) {
        return std::nullopt;
    }
    const FVector from = posts.scene_point(first, lowest_middle, row);
    const FVector to = posts.scene_point(last, highest_middle, row);
    const float rounding = 4 * std::numeric_limits<float>::epsilon() *
                           std::max({std::abs(from.x), std::abs(from.y), std::abs(from.z), std::abs(to.x),
                                     std::abs(to.y), std::abs(to.z), 1.0f});
    constexpr float widest = 1.5f;
    const FVector largest{widest, std::max(largest_height, 0.25f), widest};
    const float radius = (0.5f * (to - from).length() + 0.5f * largest.length() + 0.70711f) * 1.0001f + 3 * rounding;
    return scene_ball{(from + to) * 0.5f, radius};
}

namespace {

normal_method normals_for(const scene_pane& pane) {
    const lighting_level level = pane.aspects.general.solid.lighting;
    if (level <= lighting_level::good) return normal_method::one_triangle;
    return level == lighting_level::better ? normal_method::four_triangles : normal_method::eight_triangles;
}

}  // namespace

FVector scanline_eye(const scene_pane& pane) {
    const FVector& camera = pane.owner().camera.position;
    return {camera.x, camera.y, -camera.z};
}

FVector scanline_light(const scene_pane& pane) {
    const view& shown = pane.owner();
    const FVector light = shown.lights_linked ? shown.map().light_position() : pane.light_position();
    return {light.x, light.y, -light.z};
}

void begin_scanline_shading(hf_shading_context& shading, const scene_pane& pane) {
    shading.use_texture = pane.owner().hf_vis.texture.image() && pane.hf_do_tx();
    shading.texture_opacity = pane.effective_tx_opacity();
    shading.lighting_quality = lighting_level::none;
    shading.light_position = pane.light_position();
    shading.begin();
}

scanline_normals_scope::scanline_normals_scope(scene_pane& pane)
    : normal_method_scope(pane.document().hf, normals_for(pane), pane.aspects.general.solid.smoothpolys) {}

scanline_view::scanline_view(const view_transform& transform, float near, int_size pane, int render_scale,
                             const FVector& eye_point)
    : near_plane(near),
      width(pane.width),
      height(pane.height),
      scale(render_scale),
      eye(eye_point),
      combined_(multiply(transform.projection, transform.modelview)),
      viewport_(transform.viewport),
      w_slope_(std::sqrt(combined_[3] * combined_[3] + combined_[7] * combined_[7] + combined_[11] * combined_[11])) {}

namespace {

#pragma GCC diagnostic ignored "-Wpsabi"
constexpr int projection_lanes = 4;
using double_lanes = double __attribute__((vector_size(projection_lanes * sizeof(double))));
using float_lanes = float __attribute__((vector_size(projection_lanes * sizeof(float))));

[[gnu::always_inline]] inline double_lanes splat(double value) {
    return double_lanes{value, value, value, value};
}

// Lanes of doubles with the terms in project_unscaled's order; compiled as many times as there are kinds of registers.
[[gnu::always_inline]] inline std::size_t project_lanes(const matrix4d& m, const std::array<int, 4>& viewport,
                                                        int height, int scale, float near_plane, const FVector& eye,
                                                        std::span<const FVector> points, std::span<projected_point> out,
                                                        std::span<float> distances) {
    std::size_t i = 0;
    for (; i + projection_lanes <= points.size(); i += projection_lanes) {
        double_lanes x, y, z;
        float_lanes fx, fy, fz;
        for (int k = 0; k < projection_lanes; ++k) {
            const FVector& point = points[i + static_cast<std::size_t>(k)];
            fx[k] = point.x;
            fy[k] = point.y;
            fz[k] = point.z;
            x[k] = point.x;
            y[k] = point.y;
            z[k] = point.z;
        }
        // As FVector::length, which scales a vector whose square overflows: such a lane is left to it.
        const float_lanes ex = fx - eye.x, ey = fy - eye.y, ez = fz - eye.z;
        const float_lanes squared = ex * ex + ey * ey + ez * ez;
        for (int k = 0; k < projection_lanes; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            distances[at] =
                squared[k] <= std::numeric_limits<float>::max() ? std::sqrt(squared[k]) : (points[at] - eye).length();
        }
        const double_lanes w = splat(m[3]) * x + splat(m[7]) * y + splat(m[11]) * z + splat(m[15]);
        const double_lanes half_over_w = splat(0.5) / w;
        const double_lanes across = splat(m[0]) * x + splat(m[4]) * y + splat(m[8]) * z + splat(m[12]);
        const double_lanes down = splat(m[1]) * x + splat(m[5]) * y + splat(m[9]) * z + splat(m[13]);
        const double_lanes deep = splat(m[2]) * x + splat(m[6]) * y + splat(m[10]) * z + splat(m[14]);
        const double_lanes px = (across * half_over_w + splat(0.5)) * splat(viewport[2]) + splat(viewport[0]);
        const double_lanes py =
            splat(height) - ((down * half_over_w + splat(0.5)) * splat(viewport[3]) + splat(viewport[1]));
        const double_lanes depth = deep * half_over_w + splat(0.5);
        for (int k = 0; k < projection_lanes; ++k) {
            projected_point& result = out[i + static_cast<std::size_t>(k)];
            if (w[k] == 0) {
                result = {};
                continue;
            }
            result = {.x = px[k] * scale,
                      .y = py[k] * scale,
                      .depth = depth[k],
                      .in_front = w[k] >= near_plane,
                      .projected = true};
        }
    }
    return i;
}

std::size_t project_lanes_plain(const matrix4d& m, const std::array<int, 4>& viewport, int height, int scale,
                                float near_plane, const FVector& eye, std::span<const FVector> points,
                                std::span<projected_point> out, std::span<float> distances) {
    return project_lanes(m, viewport, height, scale, near_plane, eye, points, out, distances);
}

#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::flatten]] std::size_t project_lanes_wide(
    const matrix4d& m, const std::array<int, 4>& viewport, int height, int scale, float near_plane, const FVector& eye,
    std::span<const FVector> points, std::span<projected_point> out, std::span<float> distances) {
    return project_lanes(m, viewport, height, scale, near_plane, eye, points, out, distances);
}
#endif

}  // namespace

void scanline_view::project_all(std::span<const FVector> points, std::span<projected_point> out,
                                std::span<float> distances) const {
#if defined(__x86_64__)
    std::size_t done =
        has_wide_vectors()
            ? project_lanes_wide(combined_, viewport_, height, scale, near_plane, eye, points, out, distances)
            : project_lanes_plain(combined_, viewport_, height, scale, near_plane, eye, points, out, distances);
#else
    std::size_t done =
        project_lanes_plain(combined_, viewport_, height, scale, near_plane, eye, points, out, distances);
#endif
    for (; done < points.size(); ++done) {
        out[done] = project(points[done]);
        distances[done] = (points[done] - eye).length();
    }
}

// Where x = (a . p + a0) / (w . p + w0) and p = c + d with |d| <= r, x - x(c) = (g . d) / (w(c) (w(c) + w . d)) with
// g = a w(c) - (a . c + a0) w, so the rectangle is at most |g| r / (w(c) (w(c) - |w| r)) x the viewport wide.
bool scanline_view::ball_projects_below(const FVector& centre, float radius, double side) const {
    const matrix4d& m = combined_;
    const double x = centre.x, y = centre.y, z = centre.z, r = radius;
    const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
    const double least_w = w - w_slope_ * r;
    if (!(least_w > 0)) return false;
    // |g| r / (w lw) x viewport x margin < side, squared, as no side of it is negative.
    constexpr double margin = 1 + 1e-6;
    const double limit = side * w * least_w;
    const auto below = [&](int row, int viewport_side) {
        const double at_centre = m[row] * x + m[row + 4] * y + m[row + 8] * z + m[row + 12];
        const double gx = m[row] * w - at_centre * m[3];
        const double gy = m[row + 4] * w - at_centre * m[7];
        const double gz = m[row + 8] * w - at_centre * m[11];
        const double scale = r * viewport_side * margin;
        return (gx * gx + gy * gy + gz * gz) * (scale * scale) < limit * limit;
    };
    return below(0, viewport_[2]) && below(1, viewport_[3]);
}

scanline_scene::scanline_scene(scene_pane& pane, const scanline_render_settings& settings, const scanline_view& view,
                               const hf_shading_context& shading, masks weights, scanline_target& target)
    : pane_(pane),
      settings_(settings),
      view_(view),
      shading_(shading),
      weights_(weights),
      target_(target),
      hf_(pane.document().hf),
      shape_(pane.base_shape()),
      surface_(pane.geometry()) {
    if (shape_.kind() == uv_map_kind::flat && surface_.shape().kind() == uv_map_kind::flat) flat_.emplace(hf_, shape_);
    random_.seed(0);
}

scanline_scene::~scanline_scene() = default;

// A band holds whatever its last rows left, and every pass fills in what it reads before it reads it.
scanline_scene::band& scanline_scene::reused_band(std::size_t index) {
    std::unique_ptr<band>& kept = bands_[index];
    if (!kept) kept = std::make_unique<band>(hf_.width(), view_.width * view_.scale);
    return *kept;
}

bool scanline_scene::run() {
    if (pane_.water_do()) {
        water_pass(0.5f);
        return terrain_pass(0.5f, 0.5f);
    }
    return terrain_pass(0, 1);
}

namespace {

// Corners (c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1), with the colours and normals of the first triangle set in
// `triangle`, which then holds the second.
[[gnu::always_inline]] inline void draw_cell_triangles(std::array<scanline_vertex, 3>& triangle,
                                                       const std::array<scanline_vertex, 4>& corners,
                                                       std::array<bool, 4> front, bool first_culled, bool second_culled,
                                                       scanline_part& target) {
    if (!first_culled) {
        for (std::size_t i = 0; i < 3; ++i) {
            triangle[i].position = corners[i].position;
            triangle[i].point = corners[i].point;
            triangle[i].distance = corners[i].distance;
        }
        target.draw_triangle(triangle, front[0] && front[1] && front[2]);
    }
    if (second_culled) return;
    triangle[0] = triangle[1];
    triangle[0].position = corners[1].position;
    triangle[0].point = corners[1].point;
    triangle[0].distance = corners[1].distance;
    triangle[1] = corners[3];
    triangle[2].position = corners[2].position;
    triangle[2].point = corners[2].point;
    triangle[2].distance = corners[2].distance;
    target.draw_triangle(triangle, front[1] && front[3] && front[2]);
}

}  // namespace

// What the projection of a post says.
struct post_sight {
    enum : std::uint8_t { in_depth = 1, in_front = 2, not_a_number = 4 };
};

// The posts of one row, each worked out once for the two rows of cells that share it.
struct scanline_scene::post_row {
    int row = -1;
    std::vector<float> elevation;
    std::vector<FVector> position;
    std::vector<int_point> point;
    std::vector<std::uint8_t> seen;  // of post_sight
    std::vector<float> distance;
    std::vector<FVector> normal;
    std::vector<_RGBcolor> color;
    std::vector<std::uint8_t> known;  // bit 0: the normal, bit 1: the colour

    // Before any thread fills it.
    void size_for(int columns) {
        const auto count = static_cast<std::size_t>(columns);
        elevation.resize(count);
        position.resize(count);
        point.resize(count);
        seen.resize(count);
        distance.resize(count);
        normal.resize(count);
        color.resize(count);
        known.resize(count);
    }

    // Only the posts that `needed` names are placed and projected; the others get their elevations alone.
    template <class Needed>
    void fill(const scanline_scene& scene, int new_row, std::optional<float> level, const Needed& needed) {
        row = new_row;
        std::ranges::fill(known, 0);
        const std::span<const float> elevations = scene.hf_.row(row);
        std::ranges::copy(elevations, elevation.begin());
        for (std::size_t i = 0; i < elevation.size(); ++i) {
            const int c = static_cast<int>(i);
            if (!needed(c)) continue;
            const float height = level.value_or(elevation[i]);
            // Worked on as a local: read back from the array just written, the point would wait for its stores.
            const FVector at =
                scene.flat_ ? scene.flat_->scene_point(c, height, row) : scene.shape_.map_scene_point(c, height, row);
            position[i] = at;
            const projected_point projected = scene.view_.project(at);
            point[i] = projected.point();
            seen[i] = static_cast<std::uint8_t>(
                (projected.in_depth() ? post_sight::in_depth : 0) | (projected.in_front ? post_sight::in_front : 0) |
                (projected.x != projected.x || projected.y != projected.y ? post_sight::not_a_number : 0));
            distance[i] = scene.distance_from_eye(at);
        }
    }
    void fill(const scanline_scene& scene, int new_row, std::optional<float> level) {
        fill(scene, new_row, level, [](int) { return true; });
    }
    // Every post at its own elevation, as fill gives them: placed, then projected some dozens at a time.
    void fill_all(const scanline_scene& scene, int new_row) {
        row = new_row;
        std::ranges::fill(known, 0);
        const std::span<const float> elevations = scene.hf_.row(row);
        std::ranges::copy(elevations, elevation.begin());
        constexpr std::size_t chunk = 64;
        std::array<projected_point, chunk> projected;
        for (std::size_t first = 0; first < elevation.size(); first += chunk) {
            const std::size_t count = std::min(chunk, elevation.size() - first);
            for (std::size_t i = first; i < first + count; ++i) {
                const int c = static_cast<int>(i);
                position[i] = scene.flat_ ? scene.flat_->scene_point(c, elevation[i], row)
                                          : scene.shape_.map_scene_point(c, elevation[i], row);
            }
            scene.view_.project_all(std::span(position).subspan(first, count), projected,
                                    std::span(distance).subspan(first, count));
            for (std::size_t i = first; i < first + count; ++i) {
                const projected_point& at = projected[i - first];
                point[i] = at.point();
                seen[i] = static_cast<std::uint8_t>((at.in_depth() ? post_sight::in_depth : 0) |
                                                    (at.in_front ? post_sight::in_front : 0) |
                                                    (at.x != at.x || at.y != at.y ? post_sight::not_a_number : 0));
            }
        }
    }

    bool in_front(std::size_t column) const { return (seen[column] & post_sight::in_front) != 0; }

    // Corner `i` of a cell of this row (0 and 1) or of the row below (2 and 3), with normal and colour left out.
    void set_corner(scanline_vertex& corner, std::size_t column) const {
        corner.position = position[column];
        corner.point = point[column];
        corner.distance = distance[column];
    }
};

namespace {

// What the pass decided of a cell before it is drawn.
struct scanline_cell {
    cell_box box;
    std::array<float, 4> shades{};  // of the water's corners, by the waves
    // Its bumps' triangles and its rocks' boxes, among those of the band.
    std::uint32_t first_triangle = 0;
    std::uint32_t end_triangle = 0;
    std::uint32_t first_box = 0;
    std::uint32_t end_box = 0;
};

// What the ordered pass reads and writes of a cell, kept small since it passes over every one.
struct scanline_decision {
    enum : std::uint8_t {
        drawn = 1,
        rocks_unseen = 2,
        plain = 4,
        with_shapes = 8,
        first_culled = 16,
        second_culled = 32
    };
    std::uint8_t flags = 0;
    std::uint16_t extent = 0;     // the larger side of its box, at most 65535
    std::int32_t rock_draw = -1;  // a rock when the cell's draw comes out at most this

    bool has(std::uint8_t flag) const { return (flags & flag) != 0; }
};

// Some cells of a row, by their columns, inclusive.
struct cell_span {
    int first = std::numeric_limits<int>::max();
    int last = std::numeric_limits<int>::min();

    void add(int column) {
        first = std::min(first, column);
        last = std::max(last, column);
    }
    void add(const cell_span& other) {
        first = std::min(first, other.first);
        last = std::max(last, other.last);
    }
};

// For a row of cells, the cells whose reach meets each group of the picture's columns: a part that draws some
// columns looks at no cells outside the spans of their groups.
struct column_groups {
    static constexpr int count = 64;
    std::array<cell_span, count> spans;
    int shift = 0;  // a group is 2^shift columns wide

    explicit column_groups(int picture_width) {
        while (((picture_width - 1) >> shift) >= count) ++shift;
    }

    // `reach` lies within the picture.
    void add(const scanline_columns& reach, int column) {
        for (int group = reach.first >> shift; group <= reach.last >> shift; ++group) {
            spans[static_cast<std::size_t>(group)].add(column);
        }
    }

    cell_span meeting(const scanline_columns& columns, int picture_last) const {
        cell_span all;
        const int first = std::clamp(columns.first, 0, picture_last) >> shift;
        const int last = std::clamp(columns.last, 0, picture_last) >> shift;
        for (int group = first; group <= last; ++group) all.add(spans[static_cast<std::size_t>(group)]);
        return all;
    }
};

struct cell_rows_view {
    const std::uint8_t* drawn_cells;
    int rows;
    int columns;

    bool drawn(int row, int column) const {
        return drawn_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                           static_cast<std::size_t>(column)] != 0;
    }

    // Whether a drawn cell touches post `column` of row `row`, which may be the row below the last.
    bool touches_drawn_cell(int row, int column) const {
        for (int r = std::max(row - 1, 0); r <= std::min(row, rows - 1); ++r) {
            for (int c = std::max(column - 1, 0); c <= std::min(column, columns - 1); ++c) {
                if (drawn(r, c)) return true;
            }
        }
        return false;
    }
};

// Gives back room for triangles, of which only some were made; they need no destruction.
struct unconstructed_deleter {
    std::size_t count = 0;
    void operator()(std::array<scanline_vertex, 3>* room) const {
        std::allocator<std::array<scanline_vertex, 3>>().deallocate(room, count);
    }
};

// An array whose items are made a row at a time by whichever core first works on that row, so that its pages are first
// touched there rather than all on the calling thread.
template <class T>
class row_made_array {
    static_assert(std::is_trivially_destructible_v<T>);

public:
    explicit row_made_array(std::size_t count) : items_(std::allocator<T>().allocate(count), {count}), size_(count) {}

    // Before anything reads them.
    void make(std::size_t first, std::size_t count) {
        std::uninitialized_value_construct_n(items_.get() + first, count);
    }

    std::size_t size() const { return size_; }
    T* data() { return items_.get(); }
    const T* data() const { return items_.get(); }
    T& operator[](std::size_t index) { return items_[index]; }
    const T& operator[](std::size_t index) const { return items_[index]; }

private:
    struct deleter {
        std::size_t count = 0;
        void operator()(T* room) const { std::allocator<T>().deallocate(room, count); }
    };
    std::unique_ptr<T[], deleter> items_;
    std::size_t size_;
};

}  // namespace

// A band of rows of cells. Its posts and cells are worked out on all the cores; then the random draws decide, cell
// after cell, the bumps and rocks; then the parts of the target draw the cells in their order, each its own columns.
// A band works out its last row of posts, which is also the next band's first, by itself: while one band is drawn, the
// next is worked out on the cores that are free, and the two share nothing.
struct scanline_scene::band {
    // Each band's passes wait for all the cores and hand its draws to the parts once, which on a wide terrain costs
    // more than a band's memory saves: 128 rows took a seventh less time than 64 over 4096 posts, and 256 no less.
    static constexpr int rows = 128;

    int first_row = 0;
    int cell_rows = 0;
    int columns = 0;
    std::vector<post_row> posts;
    row_made_array<scanline_cell> cells;
    // The columns that each cell may draw in, kept apart so that a part passes over the others' cells quickly.
    row_made_array<scanline_columns> reaches;
    row_made_array<scanline_decision> decisions;
    row_made_array<std::uint8_t> drawn_cells;  // kept apart, since the posts' pass looks at four for each post
    // Of each row, the rock limits of its drawn cells one after the other, and how many there are: a row of cells all
    // too small for bumps and rocks makes its draws from these alone.
    row_made_array<std::int32_t> drawn_rock_limits;
    std::vector<std::uint32_t> drawn_count;
    // What the drawn cells of each row cover, if anything.
    std::vector<std::optional<int_rect>> covered;
    // Where in each row the cells lie that reach each group of columns.
    std::vector<column_groups> groups;
    // Whether a row's drawn cells are all too small for bumps and rocks, whatever the draws.
    std::vector<std::uint8_t> all_plain;
    std::vector<std::uint32_t> drawn_in_row;  // of the water
    std::vector<std::uint8_t> shores;         // of the water with waves: see water_pass
    std::vector<std::uint64_t> drawn_before;  // of the water: its drawn cells in the band's rows before each
    std::uint64_t drawn_in_band = 0;
    // The cells to be drawn next, by their index: those decided since the last were drawn.
    std::size_t drawn_from = 0;
    std::size_t drawn_to = 0;

    // What the bumps and rocks of the band's cells draw, and the columns that each may draw in. A part passes over
    // runs of triangles that reach none of its columns by their runs' reach. Each bumpy cell has the slots of all
    // its micro-cells' triangles, the first `triangle_count` of those kept, which are filled on the cores.
    std::vector<bumpy_cell> bumpy;
    std::vector<float> heights;  // of the bumpy cells' micro-grids, the first `height_count`
    std::size_t height_count = 0;
    // Most slots are never written, so their room is taken without clearing it: only the slots whose sight is not
    // `none` hold a triangle.
    std::unique_ptr<std::array<scanline_vertex, 3>[], unconstructed_deleter> triangles;
    std::size_t triangle_room = 0;
    std::vector<std::uint8_t> triangle_sight;  // of micro_triangle_slots
    std::vector<scanline_columns> triangle_reaches;
    std::size_t triangle_count = 0;
    static constexpr std::size_t triangles_in_a_run = 64;
    std::vector<scanline_columns> run_reaches;
    std::vector<scanline_box> boxes;
    std::vector<scanline_columns> box_reaches;

    // Water without waves keeps the normals of the cells before: those at the start of the band.
    std::array<FVector, 3> carried_normals;

    band(int post_columns, int picture_width)
        : columns(post_columns),
          posts(rows + 1),
          cells(rows * cell_columns()),
          reaches(cells.size()),
          decisions(cells.size()),
          drawn_cells(cells.size()),
          drawn_rock_limits(cells.size()),
          drawn_count(rows),
          covered(rows),
          groups(rows, column_groups(picture_width)),
          all_plain(rows),
          drawn_in_row(rows),
          drawn_before(rows) {
        // Tens of megabytes, whose pages are first touched as they are filled: on all the cores.
        for_rows(0, rows, [&](int k) {
            post(k).size_for(columns);
            if (k == rows) return;
            const std::size_t first = static_cast<std::size_t>(k) * cell_columns();
            cells.make(first, cell_columns());
            reaches.make(first, cell_columns());
            decisions.make(first, cell_columns());
            drawn_cells.make(first, cell_columns());
            drawn_rock_limits.make(first, cell_columns());
        });
    }

    std::size_t cell_columns() const { return static_cast<std::size_t>(std::max(columns - 1, 0)); }
    cell_rows_view view() const { return {drawn_cells.data(), cell_rows, static_cast<int>(cell_columns())}; }
    std::uint8_t& drawn(int row, int column) {
        return drawn_cells[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    bool drawn(int row, int column) const { return view().drawn(row, column); }
    scanline_cell& cell(int row, int column) {
        return cells[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    const scanline_cell& cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    scanline_decision& decision(int row, int column) {
        return decisions[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    const scanline_decision& decision(int row, int column) const {
        return decisions[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    scanline_columns& reach(int row, int column) {
        return reaches[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    const scanline_columns& reach(int row, int column) const {
        return reaches[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    // Of a cell that draws nothing, or of a triangle that parts of some columns leave out.
    static constexpr scanline_columns nowhere = nowhere_columns;
    const post_row& post(int row) const { return posts[static_cast<std::size_t>(row)]; }
    post_row& post(int row) { return posts[static_cast<std::size_t>(row)]; }

    // Becomes the band of cell rows from `first`, up to `last_cell_row` at most.
    void start(int first, int last_cell_row) {
        first_row = first;
        cell_rows = std::min(rows, last_cell_row + 1 - first);
        drawn_from = drawn_to = 0;
        clear_shapes();
    }

    // The bumps and rocks are drawn before they hold more than this, so that close views need no more memory.
    static constexpr std::size_t most_triangles = std::size_t{1} << 18;
    static constexpr std::size_t most_boxes = std::size_t{1} << 16;
    bool is_full() const { return triangle_count >= most_triangles || boxes.size() >= most_boxes; }

    // A cell of band row `k` that its draws made a micro-grid of `size`, whose displacement draws from `random`.
    void add_bumpy_cell(int k, int column, int size, float amplitude, const scanline_random& random) {
        const auto points = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
        bumpy.push_back({.column = column,
                         .row = first_row + k,
                         .band_row = k,
                         .size = size,
                         .amplitude = amplitude,
                         .random = random,
                         .first_height = height_count,
                         .first_triangle = static_cast<std::uint32_t>(triangle_count)});
        height_count += points;
        triangle_count += micro_triangles(size);
        // Only grown, so that the slots are not cleared each time.
        if (heights.size() < height_count) heights.resize(height_count);
        // No slot holds a triangle until the cores work them out.
        if (triangle_room < triangle_count) {
            triangles.reset();
            triangle_room = std::max(triangle_count, 2 * triangle_room);
            triangles.reset(std::allocator<std::array<scanline_vertex, 3>>().allocate(triangle_room));
            triangles.get_deleter().count = triangle_room;
        }
        if (triangle_sight.size() < triangle_count) {
            triangle_sight.resize(triangle_count);
            triangle_reaches.resize(triangle_count);
        }
    }
    micro_heights heights_of(const bumpy_cell& cell) {
        const auto points = static_cast<std::size_t>(cell.size) * static_cast<std::size_t>(cell.size);
        return {std::span(heights).subspan(cell.first_height, points), cell.size};
    }
    micro_triangle_slots triangle_slots() {
        return {{triangles.get(), triangle_count}, triangle_sight, triangle_reaches};
    }

    // Exchanges the room for bumps and rocks, of which neither holds any, with `other`'s: only the two bands whose
    // draws are made or drawn need it, and the third, which is being worked out, never grows its own.
    void swap_shape_room(band& other) {
        std::swap(bumpy, other.bumpy);
        std::swap(heights, other.heights);
        std::swap(triangles, other.triangles);
        std::swap(triangle_room, other.triangle_room);
        std::swap(triangle_sight, other.triangle_sight);
        std::swap(triangle_reaches, other.triangle_reaches);
        std::swap(run_reaches, other.run_reaches);
        std::swap(boxes, other.boxes);
        std::swap(box_reaches, other.box_reaches);
    }

    // After the cells before `end` have been drawn.
    void drawn_up_to(std::size_t end) {
        drawn_from = end;
        clear_shapes();
    }
    void clear_shapes() {
        bumpy.clear();
        height_count = 0;
        triangle_count = 0;
        run_reaches.clear();
        boxes.clear();
        box_reaches.clear();
    }

    // Those of a cell's boxes, from its first on.
    scanline_columns boxes_reach(std::uint32_t first_box) const {
        scanline_columns reach = nowhere;
        for (std::size_t i = first_box; i < box_reaches.size(); ++i) unite(reach, box_reaches[i]);
        return reach;
    }

    static constexpr int cost_of_a_post = 200;

    // Runs `work` on each of rows `from` to `to` of the band, on all the cores.
    template <class Work>
    void for_rows(int from, int to, const Work& work) const {
        if (from > to) return;
        for_each_row({0, from, std::max(columns - 1, 0), to}, nullptr, work, cost_of_a_post);
    }
};

const FVector& scanline_scene::vertex_normal(post_row& posts, int column) const {
    const auto i = static_cast<std::size_t>(column);
    if (!(posts.known[i] & 1)) {
        posts.normal[i] =
            flat_ ? flat_->vertex_normal(column, posts.row) : surface_.get_vertex_normal(column, posts.row);
        posts.known[i] |= 1;
    }
    return posts.normal[i];
}

const _RGBcolor& scanline_scene::heixel_color(post_row& posts, int column) const {
    const auto i = static_cast<std::size_t>(column);
    if (!(posts.known[i] & 2)) {
        posts.color[i] = shading_.shade_heixel(column, posts.row);
        posts.known[i] |= 2;
    }
    return posts.color[i];
}

const FVector& scanline_scene::displacement(post_row& posts, int column) const {
    const auto i = static_cast<std::size_t>(column);
    if (!(posts.known[i] & 1)) {
        // The flat shape's elevation moves a point straight up.
        posts.normal[i] = flat_ ? FVector::unit_y() : shape_.displacement_direction(column, posts.row);
        posts.known[i] |= 1;
    }
    return posts.normal[i];
}

// Inlined into the loops over every cell, as box_of_pixels.
[[gnu::always_inline]] inline std::optional<cell_box> scanline_scene::cell_box_between(const post_row& top,
                                                                                       const post_row& bottom,
                                                                                       std::size_t column) const {
    const std::size_t left = column;
    const std::size_t right = column + 1;
    const unsigned seen = top.seen[left] | top.seen[right] | bottom.seen[left] | bottom.seen[right];
    if (!(seen & post_sight::in_depth)) return std::nullopt;
    const int width = view_.width * view_.scale;
    const int height = view_.height * view_.scale;
    if (seen & post_sight::not_a_number) {
        return cell_box_of({view_.project(top.position[left]), view_.project(top.position[right]),
                            view_.project(bottom.position[left]), view_.project(bottom.position[right])},
                           width, height);
    }
    return box_of_pixels(top.point[left], top.point[right], bottom.point[left], bottom.point[right], width, height);
}

scanline_columns scanline_scene::reach_of(const cell_box& box) const {
    return reach_of_columns(box.min_x, box.max_x);
}

scanline_columns scanline_scene::reach_of_columns(int left, int right) const {
    const int last = view_.width * view_.scale - 1;
    return {std::clamp(left, 0, last), std::clamp(right, 0, last)};
}

// A row's cells that reach a group of columns lie in one span of its cells, whose length stands for their number.
scanline_load scanline_scene::load_of(const band& cells) const {
    std::optional<int_rect> covered;
    for (int k = 0; k < cells.cell_rows; ++k) {
        if (const auto& row = cells.covered[static_cast<std::size_t>(k)])
            covered = covered ? covered->united(*row) : *row;
    }
    scanline_load load;
    if (!covered) {
        load.busy = band::nowhere;
        return load;
    }
    load.busy = reach_of({covered->left, covered->top, covered->right, covered->bottom});
    load.shift = cells.groups.empty() ? 0 : cells.groups.front().shift;
    load.cells_by_group.assign(column_groups::count, 0);
    for (int k = 0; k < cells.cell_rows; ++k) {
        const column_groups& groups = cells.groups[static_cast<std::size_t>(k)];
        for (std::size_t g = 0; g < groups.spans.size(); ++g) {
            const cell_span& span = groups.spans[g];
            if (span.first <= span.last)
                load.cells_by_group[g] += static_cast<std::uint32_t>(span.last - span.first + 1);
        }
    }
    return load;
}

void scanline_scene::record_box(const scanline_box& corners) {
    const auto [left, right] =
        std::ranges::minmax(corners, {}, [](const scanline_vertex& corner) { return corner.point.x; });
    recording_->boxes.push_back(corners);
    recording_->box_reaches.push_back(reach_of_columns(left.point.x, right.point.x));
}

void scanline_scene::water_pass(float progress_scale) {
    const int columns = hf_.width();
    const int rows = hf_.breadth();
    const float level = pane_.document().water_level();
    texdrape& texture = pane_.owner().water_vis.texture;
    const bool textured = texture.image() && pane_.water_do_tx();
    const bool colored = target_.wants_colors();
    const int_rect picture = int_rect::of_size(view_.width * view_.scale, view_.height * view_.scale);
    if (textured) texture.begin_lookup(columns, rows);

    std::array<FVector, 3> normals{FVector::unit_y(), FVector::unit_y(), FVector::unit_y()};

    // With waves, what the shore does to each cell, worked out once for its row of cells: the posts of the rows above
    // and below it, the cell itself and the colours of its corners all ask. Each band keeps its own, by cell row from
    // its first - 1 to its last + 1, since its first and last rows of posts also touch the cells of the bands beside
    // it.
    enum shore : std::uint8_t { gone = 1, blended = 2 };  // left out, or missing; on the shore
    const auto cell_columns = static_cast<std::size_t>(std::max(columns - 1, 0));
    const auto shores_of = [cell_columns](band& cells, int k) {
        return &cells.shores[static_cast<std::size_t>(k + 1) * cell_columns];
    };
    // The terrain's colour blends in along the shore; with waves, water under land more than 1 above it is left out.
    // The highest corner is taken as corner_max takes it, so NaN falls the same way.
    const auto judge_shores = [&](band& cells, int k) {
        const int r = cells.first_row + k;
        std::uint8_t* const row = shores_of(cells, k);
        if (r < 0 || r + 1 >= rows) {
            std::fill_n(row, cell_columns, std::uint8_t{gone});
            return;
        }
        const float* const top = hf_.row(r).data();
        const float* const bottom = hf_.row(r + 1).data();
        const float shore_depth = settings_.shore_depth;
        for (std::size_t c = 0; c < cell_columns; ++c) {
            float highest = top[c];
            highest = highest < top[c + 1] ? top[c + 1] : highest;
            highest = highest < bottom[c] ? bottom[c] : highest;
            highest = highest < bottom[c + 1] ? bottom[c + 1] : highest;
            const float depth = level - highest;
            const bool on_shore = depth <= shore_depth;
            row[c] = static_cast<std::uint8_t>((on_shore ? blended : 0) | (on_shore && depth < -1 ? gone : 0));
        }
    };
    // Posts whose cells are all left out are not projected.
    const auto fill_posts = [&](band& cells, int k) {
        const int r = cells.first_row + k;
        post_row& posts = cells.post(k);
        if (!settings_.water_waves) return posts.fill(*this, r, level);
        const std::uint8_t* const above = shores_of(cells, k - 1);
        const std::uint8_t* const below = shores_of(cells, k);
        posts.fill(*this, r, level, [&](int c) {
            const auto i = static_cast<std::size_t>(c);
            const bool left_gone = c == 0 || (above[i - 1] & below[i - 1] & gone);
            const bool right_gone = c + 1 >= columns || (above[i] & below[i] & gone);
            return !(left_gone && right_gone);
        });
    };
    const auto judge_row = [&](band& cells, int k) {
        const post_row& top = cells.post(k);
        const post_row& bottom = cells.post(k + 1);
        const std::uint8_t* const row_shores = settings_.water_waves ? shores_of(cells, k) : nullptr;
        // Gathered here and stored once: neighbouring rows are worked out on other threads.
        covered_area covered;
        column_groups groups(view_.width * view_.scale);
        std::uint32_t drawn_here = 0;
        for (int c = 0; c + 1 < columns; ++c) {
            const auto left = static_cast<std::size_t>(c);
            cells.drawn(k, c) = 0;
            cells.reach(k, c) = band::nowhere;
            if (row_shores && (row_shores[left] & gone)) continue;
            const std::optional<cell_box> box = cell_box_between(top, bottom, left);
            if (!box) continue;
            cells.drawn(k, c) = 1;
            ++drawn_here;
            covered.add(*box);
            cells.reach(k, c) = reach_of(*box);
            groups.add(cells.reach(k, c), c);
        }
        cells.drawn_in_row[static_cast<std::size_t>(k)] = drawn_here;
        cells.covered[static_cast<std::size_t>(k)] = covered.within(picture);
        cells.groups[static_cast<std::size_t>(k)] = groups;
    };
    // With waves, four draws for each drawn cell: a row's start where the rows before it leave the generator, so that
    // the rows take theirs at the same time as the posts their normals and colours.
    const auto count_drawn = [](band& cells) {
        std::uint64_t so_far = 0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(cells.cell_rows); ++k) {
            cells.drawn_before[k] = so_far;
            so_far += cells.drawn_in_row[k];
        }
        cells.drawn_in_band = so_far;
    };
    const auto shade_row = [&](band& cells, int k) {
        post_row& posts = cells.post(k);
        const cell_rows_view view = cells.view();
        for (int c = 0; c < columns; ++c) {
            if (!view.touches_drawn_cell(k, c)) continue;
            displacement(posts, c);
            if (!colored || !settings_.water_waves) continue;
            for (int r = std::max(k - 1, 0); r <= std::min(k, cells.cell_rows - 1); ++r) {
                for (int left = std::max(c - 1, 0); left <= std::min(c, columns - 2); ++left) {
                    if (view.drawn(r, left) && (shores_of(cells, r)[static_cast<std::size_t>(left)] & blended)) {
                        heixel_color(posts, c);
                    }
                }
            }
        }
        if (!settings_.water_waves || k == cells.cell_rows) return;
        scanline_random row_random = random_;
        row_random.discard(4 * cells.drawn_before[static_cast<std::size_t>(k)]);
        for (int c = 0; c + 1 < columns; ++c) {
            if (!cells.drawn(k, c)) continue;
            for (float& shade : cells.cell(k, c).shades) shade = row_random.fraction() * 0.2f + 0.8f;
        }
    };
    // A band's shores with waves, its posts, which read the shores of the cells on either side, its cells, which read
    // the posts of their two rows, where its rows' draws begin, then its posts' normals and colours and its cells'
    // shades. Each row writes only its own. Every post of the band is worked out here, its first row too, so that no
    // band reads another. The shades draw from the generator as the bands before have left it, which they do before
    // the parts draw the band before this one.
    const auto preparation_of = [&](band& cells) {
        const auto cell_rows = static_cast<std::size_t>(cells.cell_rows);
        const auto by_row = [&cells](const auto& work) {
            return [&cells, &work](const work_strip&, std::size_t k) { work(cells, static_cast<int>(k)); };
        };
        scanline_side_work preparation;
        preparation.strips = count_worthwhile_strips({0, 0, static_cast<int>(cell_columns), cells.cell_rows},
                                                     strip_direction::rows, band::cost_of_a_post);
        if (settings_.water_waves) {
            // Here, on the calling thread, since the cores may not allocate.
            cells.shores.resize((band::rows + 2) * cell_columns);
            preparation.stages.push_back(
                {.items = cell_rows + 2,
                 .work = [&cells, &judge_shores](const work_strip&,
                                                 std::size_t i) { judge_shores(cells, static_cast<int>(i) - 1); },
                 .waits = false});
            // The posts of band row k touch the cells of rows k - 1 and k, the shores' items k and k + 1.
            preparation.stages.push_back(
                {.items = cell_rows + 1, .work = by_row(fill_posts), .window = item_window{.behind = 0, .ahead = 1}});
        } else {
            preparation.stages.push_back({.items = cell_rows + 1, .work = by_row(fill_posts), .waits = false});
        }
        preparation.stages.push_back(
            {.items = cell_rows, .work = by_row(judge_row), .window = item_window{.behind = 0, .ahead = 1}});
        preparation.stages.push_back(
            {.items = 1, .work = [&cells, &count_drawn](const work_strip&, std::size_t) { count_drawn(cells); }});
        preparation.stages.push_back({.items = cell_rows + 1, .work = by_row(shade_row)});
        return preparation;
    };

    if (rows < 2) {
        if (textured) texture.end_lookup();
        return;
    }
    // Two bands in turn: the cores that have no part of one left to draw work out the next.
    const auto next_of = [&](const band& cells) { return cells.first_row + cells.cell_rows; };
    std::size_t current = 0;
    reused_band(current).start(0, rows - 2);
    const scanline_side_work first = preparation_of(reused_band(current));
    run_item_stages(first.strips, first.stages);
    for (;;) {
        band& cells = reused_band(current);
        // Without waves, the normals carry over from cell to cell.
        cells.carried_normals = normals;
        if (settings_.water_waves) {
            random_.discard(4 * cells.drawn_in_band);
        } else {
            // Each drawn cell moves the normals along by one, so only the last two leave theirs.
            std::array<FVector, 2> last;
            int found = 0;
            for (int k = cells.cell_rows - 1; k >= 0 && found < 2; --k) {
                for (int c = columns - 2; c >= 0 && found < 2; --c) {
                    if (cells.drawn(k, c))
                        last[static_cast<std::size_t>(found++)] =
                            cells.post(k + 1).normal[static_cast<std::size_t>(c + 1)];
                }
            }
            if (found == 2) normals[0] = last[1];
            if (found == 1) normals[0] = normals[1];
            if (found >= 1) normals[1] = last[0];
        }
        const bool more = next_of(cells) + 1 < rows;
        band* upcoming = more ? &reused_band(1 - current) : nullptr;
        if (upcoming) upcoming->start(next_of(cells), rows - 2);
        target_.draw_parts_then(
            [&](scanline_part& part, const scanline_columns& columns) { draw_water_cells(cells, part, columns); },
            load_of(cells), {}, upcoming ? preparation_of(*upcoming) : scanline_side_work{});

        // The band's rows are finished at once; the progress display, which also looks for Escape and lets the
        // picture be painted, is told once for all of them.
        for (int k = 0; k < cells.cell_rows; ++k) target_.row_finished(cells.first_row + k, std::nullopt);
        target_.progress(static_cast<float>(next_of(cells)) * progress_scale / static_cast<float>(rows - 1));
        if (!more) break;
        current = 1 - current;
    }
    if (textured) texture.end_lookup();
}

void scanline_scene::draw_water_cells(const band& cells, scanline_part& part, const scanline_columns& columns) const {
    const int post_columns = hf_.width();
    const float level = pane_.document().water_level();
    const _RGBcolor water_color = pane_.aspects.objects.water.c;
    const texdrape& texture = pane_.owner().water_vis.texture;
    const bool textured = texture.image() && pane_.water_do_tx();
    const bool colored = part.wants_colors();

    const int picture_last = view_.width * view_.scale - 1;
    std::array<scanline_vertex, 3> triangle{};
    // Made once, since each cell sets all that it reads of them.
    std::array<scanline_vertex, 4> corners{};
    std::array<_RGBcolor, 4> colors{};
    for (std::size_t i = 0; i < 3; ++i) triangle[i].normal = cells.carried_normals[i];
    for (int k = 0; k < cells.cell_rows; ++k) {
        const int r = cells.first_row + k;
        const post_row& top = cells.post(k);
        const post_row& bottom = cells.post(k + 1);
        int first_column = 0;
        int end_column = post_columns - 1;
        // With waves every cell sets its own normals, so the cells that reach no column of the part are passed by.
        if (settings_.water_waves) {
            const cell_span span = cells.groups[static_cast<std::size_t>(k)].meeting(columns, picture_last);
            first_column = std::max(span.first, 0);
            end_column = std::min(span.last, post_columns - 2) + 1;
        }
        for (int c = first_column; c < end_column; ++c) {
            const auto left = static_cast<std::size_t>(c);
            const auto right = left + 1;
            const scanline_columns& reach = cells.reach(k, c);
            if (!columns.meet(reach.first, reach.last)) {
                // What a drawn cell leaves for the next.
                if (!settings_.water_waves && reach.first <= reach.last) {
                    triangle[0].normal = triangle[1].normal;
                    triangle[1].normal = bottom.normal[right];
                }
                continue;
            }
            if (!cells.drawn(k, c)) continue;
            const scanline_cell& cell = cells.cell(k, c);
            const post_row* const owners[4] = {&top, &top, &bottom, &bottom};
            const std::size_t indices[4] = {left, right, left, right};

            const int_point posts[4] = {{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}};
            for (std::size_t i = 0; i < 4; ++i) owners[i]->set_corner(corners[i], indices[i]);

            for (std::size_t i = 0; i < 4; ++i) {
                colors[i] = water_color;
                if (textured && colored) {
                    if (const auto sample =
                            texture.sample(static_cast<float>(posts[i].x), static_cast<float>(posts[i].y))) {
                        colors[i] = sample->color;
                    }
                }
            }
            if (settings_.water_waves) {
                for (std::size_t i = 0; i < 3; ++i) triangle[i].normal = owners[i]->normal[indices[i]];
                const float depth = level - corner_max({top.elevation[left], top.elevation[right],
                                                        bottom.elevation[left], bottom.elevation[right]});
                if (depth <= settings_.shore_depth) {
                    const float blend = depth < 0 || settings_.shore_depth == 0 ? 1 : 1 - depth / settings_.shore_depth;
                    if (colored) {
                        for (std::size_t i = 0; i < 4; ++i) colors[i].lerp(owners[i]->color[indices[i]], blend);
                    }
                }
                for (std::size_t i = 0; i < 4; ++i) colors[i] *= cell.shades[i];
            }
            for (std::size_t i = 0; i < 3; ++i) triangle[i].color = colors[i];
            corners[3].color = colors[3];
            corners[3].normal = bottom.normal[right];
            const auto in_front = [&](std::size_t i) { return owners[i]->in_front(indices[i]); };
            draw_cell_triangles(triangle, corners, {in_front(0), in_front(1), in_front(2), in_front(3)}, false, false,
                                part);
        }
    }
}

// Which cells the water hides from the eye, with the pane's setting by which water culls terrain: those below it
// seen from above, and those above it seen from below.
struct scanline_scene::water_culling {
    bool on = false;
    bool camera_above = false;
    float level = 0;

    bool hides(const std::array<float, 4>& elevations) const {
        return on && (camera_above ? level > corner_max(elevations) : level < corner_min(elevations));
    }
};

bool scanline_scene::terrain_pass(float progress_offset, float progress_scale) {
    const int rows = hf_.breadth();
    const float level = pane_.document().water_level();
    const float camera_height = pane_.owner().camera.position.y;
    const water_culling culling{.on = pane_.water_do() && pane_.aspects.objects.hf.wcull && level != camera_height,
                                .camera_above = level < camera_height,
                                .level = level};
    decided_cells_ = 0;

    // Three bands in turn. While the parts draw one, the calling thread makes the next one's draws, and the cores
    // that have no part left to take work out the posts and cells of the one after it, so that none of them waits
    // for the slowest part. Each band's preparation writes that band alone and reads the grid and the view, the draws
    // read the next band and go on with the random sequence, and the parts read the drawn band: none of it meets, so
    // the bytes stay what one core would make.
    if (rows < 2) return true;
    const auto next_of = [&](const band& cells) { return cells.first_row + cells.cell_rows; };
    const auto has_next = [&](const band& cells) { return next_of(cells) + 1 < rows; };
    std::array<std::size_t, 3> turn{0, 1, 2};  // the current band, the upcoming one and the one after it
    const auto band_at = [&](std::size_t place) -> band& { return reused_band(turn[place]); };
    // Nothing is drawn yet for the first band and the second to be worked out beside, so those take all the cores.
    band* current = &band_at(0);
    current->start(0, rows - 2);
    prepare_terrain_band(*current, culling);
    // The row of the current band where Escape was seen, once its draws are made: rows from there on are not finished.
    std::optional<int> stopped_in = finish_terrain_draws(*current, make_terrain_draws(*current, 0));
    if (!stopped_in && has_next(*current)) {
        band_at(1).start(next_of(*current), rows - 2);
        prepare_terrain_band(band_at(1), culling);
    }
    for (;;) {
        const band& cells = *current;
        const bool more = !stopped_in && has_next(cells);
        band* upcoming = more ? &band_at(1) : nullptr;
        const bool later = more && has_next(*upcoming);
        std::optional<ordered_stop> upcoming_due;
        if (!stopped_in) {
            const std::size_t all = static_cast<std::size_t>(cells.cell_rows) * cells.cell_columns();
            if (later) {
                band& after = band_at(2);
                after.start(next_of(*upcoming), rows - 2);
                draw_terrain_band(
                    *current, all, [&] { upcoming_due = make_terrain_draws(*upcoming, 0); },
                    terrain_preparation(after, culling));
            } else if (more) {
                draw_terrain_band(*current, all, [&] { upcoming_due = make_terrain_draws(*upcoming, 0); });
            } else {
                draw_terrain_band(*current, all, {});
            }
        }
        for (int k = 0; k < cells.cell_rows; ++k) {
            const int r = cells.first_row + k;
            if (stopped_in && k >= *stopped_in) {
                recording_ = nullptr;
                return false;
            }
            target_.row_finished(r, cells.covered[static_cast<std::size_t>(k)]);
        }
        // Once for the band's rows, as the water's.
        target_.progress(static_cast<float>(cells.first_row + cells.cell_rows) * progress_scale /
                             static_cast<float>(rows - 1) +
                         progress_offset);
        if (!more) break;
        stopped_in = finish_terrain_draws(*upcoming, upcoming_due);
        // The band just drawn is worked out next; the one worked out meanwhile has its draws made next, in the room
        // for bumps and rocks that the drawn one no longer needs.
        if (later) band_at(2).swap_shape_room(*current);
        std::ranges::rotate(turn, turn.begin() + 1);
        current = upcoming;
    }
    recording_ = nullptr;
    return true;
}

// A band's posts, then its cells, which read the posts of their two rows, then the normals and colours of the posts
// that drawn cells touch, which read the rows of cells on either side. A row begins as soon as the rows that it reads
// are done; each writes only its own row. Every post of the band is worked out here, its first row too, so that no
// band reads another.
scanline_side_work scanline_scene::terrain_preparation(band& cells, const water_culling& culling) {
    const auto cell_rows = static_cast<std::size_t>(cells.cell_rows);
    scanline_side_work work;
    work.strips = count_worthwhile_strips({0, 0, std::max(cells.columns - 1, 0), cells.cell_rows},
                                          strip_direction::rows, band::cost_of_a_post);
    work.stages = {
        {.items = cell_rows + 1,
         .work =
             [this, &cells](const work_strip&, std::size_t k) {
                 cells.post(static_cast<int>(k)).fill_all(*this, cells.first_row + static_cast<int>(k));
             },
         .waits = false},
        {.items = cell_rows,
         .work = [this, &cells, &culling](const work_strip&,
                                          std::size_t k) { judge_terrain_row(cells, static_cast<int>(k), culling); },
         .window = item_window{.behind = 0, .ahead = 1}},
        {.items = cell_rows + 1,
         .work = [this, &cells](const work_strip&, std::size_t k) { shade_terrain_posts(cells, static_cast<int>(k)); },
         .window = item_window{.behind = 1, .ahead = 0}},
    };
    return work;
}

void scanline_scene::prepare_terrain_band(band& cells, const water_culling& culling) {
    const scanline_side_work work = terrain_preparation(cells, culling);
    run_item_stages(work.strips, work.stages);
}

void scanline_scene::judge_terrain_row(band& cells, int k, const water_culling& culling) const {
    const int columns = hf_.width();
    const int r = cells.first_row + k;
    const post_row& top = cells.post(k);
    const post_row& bottom = cells.post(k + 1);
    const int_rect picture = int_rect::of_size(view_.width * view_.scale, view_.height * view_.scale);
    // Gathered here and stored once: neighbouring rows are worked out on other threads.
    covered_area covered;
    column_groups groups(view_.width * view_.scale);
    bool all_plain = true;  // so far
    const bool rocks_weigh_one = weights_.rocks.weighs_one();
    float last_chance = std::numeric_limits<float>::quiet_NaN();
    int last_rock_draw = -1;
    // Whether the rocks of every cell of a run that ends at this column are known to lie below the level of detail:
    // a run of eight, or where its ball is too large, one of four within it. A longer run's ball grows with its
    // length and is seen larger than the level of detail over much of a view whose cells' balls are not; these are
    // not much larger than a cell's, and nearly all of them pass.
    struct rock_run {
        int length;
        int last = -1;
        bool unseen = false;
    };
    std::array<rock_run, 2> rock_runs{{{8}, {4}}};
    // Worked out once for the runs and the cells.
    rock_heights rock_cells;
    std::int32_t* const drawn_rock_limits =
        cells.drawn_rock_limits.data() + static_cast<std::size_t>(k) * cells.cell_columns();
    std::uint32_t drawn_count = 0;
    const bool rocks_measured = settings_.rocks && flat_;
    if (rocks_measured) rock_cells.measure(top.elevation, bottom.elevation, 0, columns - 2);
    for (int c = 0; c + 1 < columns; ++c) {
        const auto left = static_cast<std::size_t>(c);
        const auto right = left + 1;
        cells.drawn(k, c) = 0;
        cells.reach(k, c) = band::nowhere;
        cells.decision(k, c).flags = 0;
        const std::array<float, 4> elevations{top.elevation[left], top.elevation[right], bottom.elevation[left],
                                              bottom.elevation[right]};
        if (culling.hides(elevations)) continue;
        const FVector &p00 = top.position[left], &p10 = top.position[right], &p01 = bottom.position[left],
                      &p11 = bottom.position[right];
        const bool first_culled = p00 == p10 || p00 == p01 || faces_eye(view_.eye, {p00, p10, p01});
        const bool second_culled = p11 == p10 || p11 == p01 || faces_eye(view_.eye, {p10, p11, p01});
        if (first_culled && second_culled) continue;

        const std::optional<cell_box> box = cell_box_between(top, bottom, left);
        if (!box) continue;
        cells.drawn(k, c) = 1;
        covered.add(*box);
        cells.reach(k, c) = reach_of(*box);
        groups.add(cells.reach(k, c), c);
        scanline_decision& decision = cells.decision(k, c);
        decision.flags =
            static_cast<std::uint8_t>(scanline_decision::drawn | (first_culled ? scanline_decision::first_culled : 0) |
                                      (second_culled ? scanline_decision::second_culled : 0));
        if (settings_.rocks) {
            bool run_unseen = false;
            int run_end = columns - 2;
            for (rock_run& run : rock_runs) {
                if (c > run.last) {
                    run.last = std::min(c + run.length - 1, run_end);
                    run.unseen = rocks_measured && rocks_below_detail_along(r, rock_cells, c, run.last);
                }
                if (run.unseen) {
                    run_unseen = true;
                    break;
                }
                run_end = run.last;
            }
            // Without a mask, or across most of one, the chance stays the same from cell to cell.
            const float chance = (rocks_weigh_one ? 1.0f : weights_.rocks.weight_at(c, r)) * settings_.rock_factor();
            if (!(chance == last_chance)) {
                last_chance = chance;
                last_rock_draw = scanline_random::largest_draw_within(chance);
            }
            decision.rock_draw = last_rock_draw;
            drawn_rock_limits[drawn_count] = last_rock_draw;
            if (run_unseen ||
                (rocks_measured && rocks_below_detail(c, r, rock_cells.middle[left], rock_cells.height[left]))) {
                decision.flags |= scanline_decision::rocks_unseen;
            }
        }
        ++drawn_count;
        decision.extent = box->extent();
        // Most cells of a distant view are too small for bumps and rocks, and only make their draws.
        if ((!settings_.bumpy_terrain || decision.extent < 3) &&
            (!settings_.rocks || decision.has(scanline_decision::rocks_unseen))) {
            decision.flags |= scanline_decision::plain;
        } else {
            all_plain = false;
            // Only a cell that may get bumps or rocks reads its box again, and most cells never do: left alone,
            // their records stay out of the caches.
            cells.cell(k, c).box = *box;
        }
    }
    cells.all_plain[static_cast<std::size_t>(k)] = all_plain;
    cells.drawn_count[static_cast<std::size_t>(k)] = drawn_count;
    cells.covered[static_cast<std::size_t>(k)] = covered.within(picture);
    cells.groups[static_cast<std::size_t>(k)] = groups;
}

// The normals, and colours, of the posts that drawn cells touch, in runs of neighbouring posts.
void scanline_scene::shade_terrain_posts(band& cells, int k) const {
    const int columns = hf_.width();
    const bool colored = target_.wants_colors();
    post_row& posts = cells.post(k);
    const cell_rows_view view = cells.view();
    // A post is touched by the cells on either side of it in the rows of cells above and below it: those of either
    // row, merged by column first.
    const auto cell_columns = static_cast<std::size_t>(std::max(columns - 1, 0));
    std::vector<std::uint8_t> drawn_beside(cell_columns);
    for (int r = std::max(k - 1, 0); r <= std::min(k, cells.cell_rows - 1); ++r) {
        const std::uint8_t* const row = view.drawn_cells + static_cast<std::size_t>(r) * cell_columns;
        for (std::size_t c = 0; c < cell_columns; ++c) drawn_beside[c] |= row[c];
    }
    const auto touched = [&](int c) {
        const auto i = static_cast<std::size_t>(c);
        return (c > 0 && drawn_beside[i - 1]) || (i < cell_columns && drawn_beside[i]);
    };
    for (int c = 0; c < columns;) {
        if (!touched(c)) {
            ++c;
            continue;
        }
        int end = c + 1;
        while (end < columns && touched(end)) ++end;
        if (flat_) {
            flat_->vertex_normals(posts.row, c, end, posts.normal);
            for (int i = c; i < end; ++i) posts.known[static_cast<std::size_t>(i)] |= 1;
        } else {
            for (int i = c; i < end; ++i) vertex_normal(posts, i);
        }
        if (colored) {
            shading_.shade_heixels(posts.row, c, end, posts.color);
            for (int i = c; i < end; ++i) posts.known[static_cast<std::size_t>(i)] |= 2;
        }
        c = end;
    }
}

std::optional<scanline_scene::ordered_stop> scanline_scene::make_terrain_draws(band& cells, std::size_t from) {
    recording_ = &cells;
    const std::size_t cell_columns = cells.cell_columns();
    if (cell_columns == 0) return std::nullopt;
    for (int k = static_cast<int>(from / cell_columns); k < cells.cell_rows; ++k) {
        const int first_column = k == static_cast<int>(from / cell_columns) ? static_cast<int>(from % cell_columns) : 0;
        if (cells.all_plain[static_cast<std::size_t>(k)]) {
            if (make_plain_row_draws(cells, k, first_column) && target_.stop_requested()) {
                return ordered_stop{static_cast<std::size_t>(k + 1) * cell_columns, true};
            }
            continue;
        }
        for (int c = first_column; c + 1 < hf_.width(); ++c) {
            if (!cells.decision(k, c).has(scanline_decision::drawn)) continue;
            const bool full = make_cell_draws(cells, k, c);
            const bool stopping = ++decided_cells_ % cells_between_stop_checks == 0 && target_.stop_requested();
            if (stopping || full) {
                return ordered_stop{static_cast<std::size_t>(k) * cell_columns + static_cast<std::size_t>(c) + 1,
                                    stopping};
            }
        }
    }
    return std::nullopt;
}

// The draws of a row whose drawn cells are all too small for bumps and rocks, in one run; whether it has any.
bool scanline_scene::make_plain_row_draws(const band& cells, int k, int first_column) {
    if (first_column == 0) {
        // Only the drawn cells draw, and without rocks they all draw alike.
        const std::size_t count = cells.drawn_count[static_cast<std::size_t>(k)];
        if (settings_.rocks) {
            const std::span<const std::int32_t> limits{
                cells.drawn_rock_limits.data() + static_cast<std::size_t>(k) * cells.cell_columns(), count};
            settings_.bumpy_terrain ? random_.draw_for_drawn_small_cells<true, draws_of_a_hidden_rock>(limits)
                                    : random_.draw_for_drawn_small_cells<false, draws_of_a_hidden_rock>(limits);
        } else if (settings_.bumpy_terrain) {
            random_.discard(count);
        }
        return count != 0;
    }
    const scanline_decision* const row = &cells.decision(k, 0);
    const std::span<const scanline_decision> plain{row + first_column, row + hf_.width() - 1};
    const auto drawn = [&](std::size_t i) { return plain[i].has(scanline_decision::drawn); };
    const auto limit = [&](std::size_t i) { return plain[i].rock_draw; };
    if (settings_.bumpy_terrain) {
        settings_.rocks ? random_.draw_for_small_cells<true, true, draws_of_a_hidden_rock>(plain.size(), drawn, limit)
                        : random_.draw_for_small_cells<true, false, draws_of_a_hidden_rock>(plain.size(), drawn, limit);
    } else if (settings_.rocks) {
        random_.draw_for_small_cells<false, true, draws_of_a_hidden_rock>(plain.size(), drawn, limit);
    }
    return std::ranges::any_of(plain, [](const scanline_decision& cell) { return cell.has(scanline_decision::drawn); });
}

// A drawn cell's draws: the halving of its extent, its micro-grid's, and its rock's; true when the band's shapes are
// to be drawn before the next cell.
bool scanline_scene::make_cell_draws(band& cells, int k, int c) {
    scanline_decision& decision = cells.decision(k, c);
    if (decision.has(scanline_decision::plain)) {
        if (settings_.bumpy_terrain) random_.next();
        if (settings_.rocks) random_.discard_if<draws_of_a_hidden_rock>(random_.next() <= decision.rock_draw);
        return false;
    }
    const int r = cells.first_row + k;
    const auto first_triangle = static_cast<std::uint32_t>(cells.triangle_count);
    const auto first_box = static_cast<std::uint32_t>(cells.boxes.size());

    int extent = 0;
    if (settings_.bumpy_terrain) {
        extent = decision.extent;
        if (random_.next() > 16383) extent /= 2;
        extent = std::min(extent, micro_grid_side);
    }
    if (extent < 3) {
        decision.flags |= scanline_decision::plain;
    } else {
        const int size = micro_grid_size(extent);
        // Only the heights take draws, and how many depends on the draws alone; the heights and the triangles are
        // worked out on the cores before the band is drawn.
        cells.add_bumpy_cell(k, c, size, settings_.bump_factor() * weights_.bumps.weight_at(c, r), random_);
        if (size >= 5) {
            skip_displacement_draws(random_, size, cells.bumpy.back().quarters);
        } else {
            skip_displacement_draws(random_, size);
        }
    }
    const auto end_triangle = static_cast<std::uint32_t>(cells.triangle_count);
    // A rock's place, its measures and its box's turn are drawn even where it is not drawn.
    if (settings_.rocks) {
        const bool placed = random_.next() <= decision.rock_draw;
        if (!placed || decision.has(scanline_decision::rocks_unseen)) {
            random_.discard_if<draws_of_a_hidden_rock>(placed);
        } else {
            const auto left = static_cast<std::size_t>(c);
            const post_row& top = cells.post(k);
            const post_row& bottom = cells.post(k + 1);
            place_rock(
                c, r,
                {top.elevation[left], top.elevation[left + 1], bottom.elevation[left], bottom.elevation[left + 1]});
        }
    }
    const auto end_box = static_cast<std::uint32_t>(cells.boxes.size());
    if (end_triangle > first_triangle || end_box > first_box) {
        scanline_cell& cell = cells.cell(k, c);
        cell.first_triangle = first_triangle;
        cell.end_triangle = end_triangle;
        cell.first_box = first_box;
        cell.end_box = end_box;
        decision.flags |= scanline_decision::with_shapes;
        // Bumps and rocks may reach past the cell's corners; the bumps' reach is known once their triangles are.
        scanline_columns& reach = cells.reach(k, c);
        if (!decision.has(scanline_decision::plain)) reach = band::nowhere;
        unite(reach, cells.boxes_reach(first_box));
        cells.groups[static_cast<std::size_t>(k)].add(reach, c);
    }
    return cells.is_full();
}

void scanline_scene::draw_terrain_band(band& cells, std::size_t end, const std::function<void()>& beside,
                                       const scanline_side_work& after) {
    work_out_bumps(cells);
    cells.drawn_to = end;
    target_.draw_parts_then(
        [&](scanline_part& part, const scanline_columns& columns) { draw_terrain_cells(cells, part, columns); },
        load_of(cells), beside, after);
    cells.drawn_up_to(end);
}

// The rest of a band's draws, with its cells drawn whenever that is due; the band row where it stopped, if it did.
std::optional<int> scanline_scene::finish_terrain_draws(band& cells, std::optional<ordered_stop> due) {
    while (due) {
        draw_terrain_band(cells, due->end, {});
        if (due->stopping) return static_cast<int>((due->end - 1) / cells.cell_columns());
        due = make_terrain_draws(cells, due->end);
    }
    return std::nullopt;
}

void scanline_scene::work_out_bumps(band& cells) {
    // Each bumpy cell in pieces of some rows of micro-cells, so that the few large ones next to the eye are shared out
    // as well as the many small ones.
    constexpr int rows_in_a_piece = 16;
    struct piece {
        std::uint32_t cell;
        int first_row;
        scanline_columns reach = nowhere_columns;
        // Of the runs of triangles that it shares with the pieces before and after it, what its own triangles reach.
        std::size_t first_run = 0;
        std::size_t last_run = 0;
        scanline_columns first_run_reach = nowhere_columns;
        scanline_columns last_run_reach = nowhere_columns;
    };
    std::vector<piece> pieces;
    for (std::size_t i = 0; i < cells.bumpy.size(); ++i) {
        for (int first = 0; first + 1 < cells.bumpy[i].size; first += rows_in_a_piece) {
            pieces.push_back({static_cast<std::uint32_t>(i), first});
        }
    }
    constexpr std::size_t run = band::triangles_in_a_run;
    cells.run_reaches.assign((cells.triangle_count + run - 1) / run, nowhere_columns);
    if (pieces.empty()) return;

    // The runs' reaches from the triangles of a piece, while they are still in the core's cache: the runs that lie
    // wholly in it are its alone.
    const auto reach_runs = [&](piece& done, std::size_t begin, std::size_t end) {
        done.first_run = begin / run;
        done.last_run = (end - 1) / run;
        for (std::size_t index = done.first_run; index <= done.last_run; ++index) {
            const std::size_t from = std::max(index * run, begin);
            const std::size_t to = std::min((index + 1) * run, end);
            scanline_columns reach = nowhere_columns;
            for (std::size_t i = from; i < to; ++i) {
                if (cells.triangle_sight[i] != micro_triangle_slots::none) unite(reach, cells.triangle_reaches[i]);
            }
            if (index == done.first_run && from != index * run) {
                done.first_run_reach = reach;
            } else if (index == done.last_run && to != (index + 1) * run && to != cells.triangle_count) {
                done.last_run_reach = reach;
            } else {
                cells.run_reaches[index] = reach;
            }
        }
    };

    // The heights first: the few large grids next to the eye a quarter at a time, and the largest first, so that the
    // cores finish together.
    constexpr int quartered_size = 65;
    struct heights_work {
        std::uint32_t cell;
        int quarter;  // or -1 for the whole grid
        int side;
    };
    std::vector<heights_work> heights;
    for (std::uint32_t i = 0; i < cells.bumpy.size(); ++i) {
        const bumpy_cell& cell = cells.bumpy[i];
        if (cell.size < quartered_size) {
            heights.push_back({i, -1, cell.size});
            continue;
        }
        displace_micro_grid_middle(cells.heights_of(cell), cell.amplitude, cell.random);
        for (int quarter = 0; quarter < 4; ++quarter) heights.push_back({i, quarter, cell.size / 2 + 1});
    }
    std::ranges::stable_sort(heights, std::greater{}, &heights_work::side);
    const int_rect grids{0, 0, static_cast<int>(heights.size()) - 1, 0};
    run_item_workers(count_strips(grids, strip_direction::columns), heights.size(),
                     [&](const work_strip&, std::size_t i) {
                         const bumpy_cell& cell = cells.bumpy[heights[i].cell];
                         if (heights[i].quarter >= 0) {
                             displace_micro_grid_quarter(cells.heights_of(cell), heights[i].quarter, cell.amplitude,
                                                         cell.quarters[static_cast<std::size_t>(heights[i].quarter)]);
                         } else {
                             scanline_random random = cell.random;
                             displace_micro_grid(cells.heights_of(cell), cell.amplitude, random);
                         }
                     });

    const int_rect area{0, 0, static_cast<int>(pieces.size()) - 1, 0};
    const int strips = count_strips(area, strip_direction::columns);
    for (int i = 0; i < strips; ++i) {
        std::unique_ptr<micro_rows>& points = micro_rows_[static_cast<std::size_t>(i)];
        if (!points) points = std::make_unique<micro_rows>(rows_in_a_piece);
    }
    const micro_triangle_slots into = cells.triangle_slots();
    // Whichever core takes a piece, it fills only that piece's own slots.
    run_item_workers(strips, pieces.size(), [&](const work_strip& strip, std::size_t i) {
        micro_rows& points = *micro_rows_[static_cast<std::size_t>(strip.index)];
        piece& done = pieces[i];
        const bumpy_cell& cell = cells.bumpy[done.cell];
        done.reach = draw_micro_rows(cell, cells.heights_of(cell), done.first_row, points, into);
        const std::size_t per_row = 2 * static_cast<std::size_t>(cell.size - 1);
        const int end_row = std::min(done.first_row + rows_in_a_piece, cell.size - 1);
        reach_runs(done, cell.first_triangle + per_row * static_cast<std::size_t>(done.first_row),
                   cell.first_triangle + per_row * static_cast<std::size_t>(end_row));
    });
    for (const piece& done : pieces) {
        const bumpy_cell& cell = cells.bumpy[done.cell];
        unite(cells.reach(cell.band_row, cell.column), done.reach);
        cells.groups[static_cast<std::size_t>(cell.band_row)].add(done.reach, cell.column);
        unite(cells.run_reaches[done.first_run], done.first_run_reach);
        unite(cells.run_reaches[done.last_run], done.last_run_reach);
    }
}

bool scanline_scene::rocks_below_detail_along(int row, const rock_heights& cells, int first, int last) const {
    if (!flat_) return false;
    const std::optional<scene_ball> ball = rock_ball_along(*flat_, row, cells, first, last);
    return ball && view_.ball_projects_below(ball->centre, ball->radius, settings_.level_of_detail);
}

void scanline_scene::draw_terrain_cells(const band& cells, scanline_part& part, const scanline_columns& columns) const {
    const int post_columns = hf_.width();
    const int picture_last = view_.width * view_.scale - 1;
    const bool colored = part.wants_colors();
    // A target may leave out a triangle on one row of the picture but for one on a single pixel, as it clamps rows.
    const bool seen_only = target_.ignores_unseen_triangles();
    const int picture_end = view_.height * view_.scale;
    const auto row_in_picture = [picture_end](int y) { return std::clamp(y, 0, picture_end); };
    std::array<scanline_vertex, 3> triangle{};
    std::array<scanline_vertex, 4> corners{};  // made once: each cell sets all that it reads of them
    const std::size_t cell_columns = cells.cell_columns();
    if (cells.drawn_to <= cells.drawn_from || cell_columns == 0) return;
    const auto first_row = static_cast<int>(cells.drawn_from / cell_columns);
    const auto last_row = static_cast<int>((cells.drawn_to - 1) / cell_columns);
    for (int k = first_row; k <= last_row; ++k) {
        const post_row& top = cells.post(k);
        const post_row& bottom = cells.post(k + 1);
        const cell_span span = cells.groups[static_cast<std::size_t>(k)].meeting(columns, picture_last);
        const int first_column =
            std::max(k == first_row ? static_cast<int>(cells.drawn_from % cell_columns) : 0, span.first);
        const int end_column =
            std::min(k == last_row ? static_cast<int>((cells.drawn_to - 1) % cell_columns) + 1 : post_columns - 1,
                     span.last == std::numeric_limits<int>::min() ? 0 : span.last + 1);
        for (int c = first_column; c < end_column; ++c) {
            const scanline_columns& reach = cells.reach(k, c);
            if (!columns.meet(reach.first, reach.last)) continue;
            const scanline_decision& decision = cells.decision(k, c);
            if (!decision.has(scanline_decision::drawn)) continue;
            const bool with_shapes = decision.has(scanline_decision::with_shapes);
            // Bumps and rocks may reach past the cell's corners; each of their triangles is judged alone. Without
            // them, the cell's reach is its box's.
            const auto box_meets = [&] {
                const cell_box& box = cells.cell(k, c).box;
                return columns.meet(std::clamp(box.min_x, 0, picture_last), std::clamp(box.max_x, 0, picture_last));
            };
            if (decision.has(scanline_decision::plain) && (!with_shapes || box_meets())) {
                const auto left = static_cast<std::size_t>(c);
                const auto right = left + 1;
                const post_row* const owners[4] = {&top, &top, &bottom, &bottom};
                const std::size_t indices[4] = {left, right, left, right};
                const auto in_front = [&](std::size_t i) { return owners[i]->in_front(indices[i]); };
                // Most cells of a distant view fall on one pixel, and most of those lie behind what it shows. Only
                // the cell's own triangles are left out then: its rocks may still stand out beside that pixel.
                bool first_culled = decision.has(scanline_decision::first_culled);
                bool second_culled = decision.has(scanline_decision::second_culled);
                const int_point &at = top.point[left], &b = top.point[right], &d = bottom.point[left],
                                &e = bottom.point[right];
                if (!first_culled && at == b && at == d && at == e) {
                    first_culled = part.drops_micropolygon(at, top.distance[left], top.distance[right],
                                                           in_front(0) && in_front(1) && in_front(2));
                    if (first_culled && !second_culled) {
                        second_culled = part.drops_micropolygon(at, top.distance[right], bottom.distance[right],
                                                                in_front(1) && in_front(3) && in_front(2));
                    }
                } else if (seen_only && row_in_picture(std::min(std::min(at.y, b.y), std::min(d.y, e.y))) ==
                                            row_in_picture(std::max(std::max(at.y, b.y), std::max(d.y, e.y)))) {
                    // With all four corners on one row, as the rasterizer clamps rows, so are both triangles, which
                    // the target leaves out unless one falls on a single pixel: in a distant view, many cells.
                    first_culled = first_culled || !(at == b && at == d);
                    second_culled = second_culled || !(b == e && b == d);
                }
                if (!first_culled || !second_culled) {
                    for (std::size_t i = 0; i < 4; ++i) owners[i]->set_corner(corners[i], indices[i]);
                    for (std::size_t i = 0; i < 3; ++i) triangle[i].normal = owners[i]->normal[indices[i]];
                    corners[3].normal = bottom.normal[right];
                    if (colored) {
                        for (std::size_t i = 0; i < 3; ++i) triangle[i].color = owners[i]->color[indices[i]];
                        corners[3].color = bottom.color[right];
                    }
                    draw_cell_triangles(triangle, corners, {in_front(0), in_front(1), in_front(2), in_front(3)},
                                        first_culled, second_culled, part);
                }
            }
            if (!with_shapes) continue;
            const scanline_cell& cell = cells.cell(k, c);
            constexpr std::size_t run = band::triangles_in_a_run;
            for (std::size_t i = cell.first_triangle; i < cell.end_triangle;) {
                if (i % run == 0 && i + run <= cell.end_triangle) {
                    const scanline_columns& reach = cells.run_reaches[i / run];
                    if (!columns.meet(reach.first, reach.last)) {
                        i += run;
                        continue;
                    }
                }
                const std::uint8_t sight = cells.triangle_sight[i];
                const scanline_columns& reach = cells.triangle_reaches[i];
                if (sight != micro_triangle_slots::none && columns.meet(reach.first, reach.last)) {
                    part.draw_triangle(cells.triangles[i], sight == micro_triangle_slots::in_front);
                }
                ++i;
            }
            for (std::uint32_t i = cell.first_box; i < cell.end_box; ++i) {
                const scanline_columns& reach = cells.box_reaches[i];
                if (columns.meet(reach.first, reach.last)) part.draw_box(cells.boxes[i]);
            }
        }
    }
}

}  // namespace mesaform
