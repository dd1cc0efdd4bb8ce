// The bumps and rocks of a scanline rendering: fractal micro-grids in place of cells that are large on screen, and
// heaps of turned boxes scattered over the cells, both from the rendering's one order of random draws.
#include "render/scanline/scanline_bumps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "foundation/raster/triangle_rasterizer.h"
#include "heightfield/surface/sampling.h"
#include "render/scanline/scanline_band.h"
#include "render/scanline/scanline_scene.h"
#include "render/scanline/scanline_settings.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "views/scene/geometry/shaped_surface.h"
#include "views/shading/hf_shading_context.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr float unset_height = 1e20f;
constexpr float rough_block_chance = 0.15f;  // of a block whose roughness is drawn
constexpr int deepest_rock = 9;
constexpr float cube_normal = 0.5773503f;

// The corners of the unit cube, as the faces that the parts try name them.
constexpr std::array<FVector, 8> cube_corners{{{-0.5f, -0.5f, -0.5f},
                                               {-0.5f, 0.5f, -0.5f},
                                               {0.5f, 0.5f, -0.5f},
                                               {0.5f, -0.5f, -0.5f},
                                               {-0.5f, -0.5f, 0.5f},
                                               {-0.5f, 0.5f, 0.5f},
                                               {0.5f, 0.5f, 0.5f},
                                               {0.5f, -0.5f, 0.5f}}};

}  // namespace

// ---- Bumps ----

void displace_micro_grid(const micro_heights& grid, float amplitude, scanline_random& random) {
    const int last = grid.size - 1;
    std::ranges::fill(grid.heights, unset_height);
    grid.at(0, 0) = grid.at(last, 0) = grid.at(0, last) = grid.at(last, last) = 0;
    displace_midpoints(grid, 0, 0, grid.size, grid.size, amplitude, random);
}

namespace {

// A block's own draws and points: its centre, displaced, and the midpoints of its edges that are still unset.
void displace_block(const micro_heights& grid, int column, int row, int full_size, int block_size, float amplitude,
                    scanline_random& random) {
    float roughness = 0.2f;
    if (random.fraction() < rough_block_chance) {
        const float draw = random.fraction();
        roughness = draw * draw + 0.05f;
    }
    const int last = block_size - 1;
    const int half = block_size / 2;
    const float h00 = grid.at(column, row);
    const float h10 = grid.at(column + last, row);
    const float h01 = grid.at(column, row + last);
    const float h11 = grid.at(column + last, row + last);
    const float q = random.fraction();
    grid.at(column + half, row + half) =
        (h00 + h10 + h01 + h11) / 4 + (q - 0.5f) * amplitude * roughness * static_cast<float>(block_size) / full_size;

    const auto set_if_unset = [&grid](int i, int j, float value) {
        float& height = grid.at(i, j);
        if (height == unset_height) height = value;
    };
    set_if_unset(column + half, row, (h00 + h10) / 2);
    set_if_unset(column + last, row + half, (h10 + h11) / 2);
    set_if_unset(column + half, row + last, (h01 + h11) / 2);
    set_if_unset(column, row + half, (h00 + h01) / 2);
}

// The points between two of a line's points, each the mean of the ends of its stretch, as the blocks on either side
// of the line set them.
void fill_between(const micro_heights& grid, int i0, int j0, int i1, int j1) {
    const int i = (i0 + i1) / 2;
    const int j = (j0 + j1) / 2;
    if ((i == i0 && j == j0) || (i == i1 && j == j1)) return;
    grid.at(i, j) = (grid.at(i0, j0) + grid.at(i1, j1)) / 2;
    fill_between(grid, i0, j0, i, j);
    fill_between(grid, i, j, i1, j1);
}

// The draws of a block and of its quarters, and theirs.
void skip_block_draws(scanline_random& random) {
    // Which first draws take a second is a toss-up, so the skip takes no branch.
    static const int rough = scanline_random::first_draw_from(rough_block_chance);
    random.next_and_more_below<1>(rough);
    random.next();
}

}  // namespace

void displace_midpoints(const micro_heights& grid, int column, int row, int full_size, int block_size, float amplitude,
                        scanline_random& random) {
    displace_block(grid, column, row, full_size, block_size, amplitude, random);
    if (block_size < 4) return;
    const int half = block_size / 2;
    const int quarter = half + 1;
    displace_midpoints(grid, column, row, full_size, quarter, amplitude, random);
    displace_midpoints(grid, column + half, row, full_size, quarter, amplitude, random);
    displace_midpoints(grid, column, row + half, full_size, quarter, amplitude, random);
    displace_midpoints(grid, column + half, row + half, full_size, quarter, amplitude, random);
}

void skip_displacement_draws(scanline_random& random, int size) {
    // Blocks of size, (size + 1) / 2, ... down to 3: one, four, sixteen, ...
    std::uint64_t blocks = 0;
    for (std::uint64_t level = 1; size >= 3; size = size / 2 + 1, level *= 4) blocks += level;
    for (std::uint64_t block = 0; block < blocks; ++block) skip_block_draws(random);
}

void skip_displacement_draws(scanline_random& random, int size, quarter_draws& quarters) {
    skip_block_draws(random);
    for (scanline_random& quarter : quarters) {
        quarter = random;
        skip_displacement_draws(random, size / 2 + 1);
    }
}

void displace_micro_grid_middle(const micro_heights& grid, float amplitude, scanline_random random) {
    const int last = grid.size - 1;
    const int half = grid.size / 2;
    std::ranges::fill(grid.heights, unset_height);
    grid.at(0, 0) = grid.at(last, 0) = grid.at(0, last) = grid.at(last, last) = 0;
    displace_block(grid, 0, 0, grid.size, grid.size, amplitude, random);
    fill_between(grid, half, 0, half, half);
    fill_between(grid, half, half, half, last);
    fill_between(grid, 0, half, half, half);
    fill_between(grid, half, half, last, half);
}

void displace_micro_grid_quarter(const micro_heights& grid, int quarter, float amplitude, scanline_random random) {
    const int half = grid.size / 2;
    displace_midpoints(grid, quarter % 2 * half, quarter / 2 * half, grid.size, half + 1, amplitude, random);
}

micro_rows::micro_rows(int rows)
    : rows_(rows),
      points_(static_cast<std::size_t>(rows + 1) * micro_grid_side),
      elevations_(points_.size()),
      pixels_(points_.size()),
      sights_(points_.size()),
      distances_(points_.size()) {}

scanline_columns scanline_scene::draw_micro_rows(const bumpy_cell& cell, const micro_heights& heights, int first,
                                                 micro_rows& points, const micro_triangle_slots& into) const {
    const int size = cell.size;
    const int column = cell.column;
    const int row = cell.row;
    const int end = std::min(first + points.rows(), size - 1);
    const double step = 1.0 / (size - 1);

    // The points of the rows, and of the row below them. Every point lies between the same few posts, whose normals
    // are asked for once each.
    std::array<std::optional<FVector>, 9> post_normals;
    const std::function<FVector(int, int)> post_normal = [&](int post_column, int post_row) {
        const int i = post_column - column;
        const int j = post_row - row;
        if (i < 0 || i > 2 || j < 0 || j > 2) return surface_.get_vertex_normal(post_column, post_row);
        std::optional<FVector>& known = post_normals[static_cast<std::size_t>(j * 3 + i)];
        if (!known) known = surface_.get_vertex_normal(post_column, post_row);
        return *known;
    };
    for (int j = first; j <= end; ++j) {
        const double v = row + j * step;
        for (int i = 0; i < size; ++i) {
            const double u = column + i * step;
            double& elevation = points.elevation(i, j - first);
            FVector& point = points.point(i, j - first);
            elevation = interpolated_elevation(hf_, u, v);
            point = shape_.map_scene_point(u, elevation, v);
            // The border stays where it is, so that the cell meets its neighbours without gaps.
            if (i > 0 && i < size - 1 && j > 0 && j < size - 1) {
                point += surface_.get_normal_at(u, v, post_normal) * (2 * heights.at(i, j));
            }
            // Projected once for the up to four micro-cells that meet there.
            const projected_point projected = view_.project(point);
            points.pixel(i, j - first) = projected.point();
            points.sight(i, j - first) = static_cast<std::uint8_t>((projected.in_depth() ? micro_rows::in_depth : 0) |
                                                                   (projected.in_front ? micro_rows::in_front : 0));
            points.distance(i, j - first) = distance_from_eye(point);
        }
    }

    const bool colored = target_.wants_colors();
    const bool seen_only = target_.ignores_unseen_triangles();
    const int picture_rows = view_.height * view_.scale;
    // The ground below a micro-grid point, whose elevation is known when u and v are the point's own.
    const auto ground = [&](double u, double v, int i, int j) {
        const double elevation = u == column + i * step && v == row + j * step ? points.elevation(i, j - first)
                                                                               : interpolated_elevation(hf_, u, v);
        return FVector{static_cast<float>(u), static_cast<float>(elevation), static_cast<float>(v)};
    };
    const auto face_normal = [](const FVector& a, const FVector& b) {
        const FVector product = cross(a, b);
        const float length = product.length();
        return length > 0 ? product / length : FVector::unit_y();
    };

    scanline_columns reach = nowhere_columns;
    const auto reach_of_triangle = [&](int_point a, int_point b, int_point c) {
        return reach_of_columns(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}));
    };
    // What a triangle's slot says besides its corners, which are written into it whole.
    const auto record = [&](std::size_t slot, bool in_front, const scanline_columns& triangle_reach) {
        into.reaches[slot] = in_front ? triangle_reach : nowhere_columns;
        if (in_front) unite(reach, triangle_reach);
        into.sight[slot] = in_front ? micro_triangle_slots::in_front : micro_triangle_slots::behind;
    };
    // Seen edge-on or from afar, most micro-triangles fall on one row of the picture.
    const auto unseen = [&](unsigned sights, int_point a, int_point b, int_point c) {
        return seen_only &&
               (!(sights & micro_rows::in_front) || triangle_rasterizer::lies_on_one_row({a, b, c}, 0, picture_rows));
    };

    for (int j = first; j < end; ++j) {
        const int k = j - first;
        const double v0 = row + j * step;
        // The colours on the right of the last micro-cell drawn in this row, at `right_u`: the next one's left ones
        // when it starts there.
        double right_u = std::numeric_limits<double>::quiet_NaN();
        _RGBcolor right_top;
        _RGBcolor right_bottom;
        for (int i = 0; i + 1 < size; ++i) {
            const std::size_t slot = cell.first_triangle + 2 * (static_cast<std::size_t>(j) * (size - 1) + i);
            const unsigned sight00 = points.sight(i, k), sight10 = points.sight(i + 1, k);
            const unsigned sight01 = points.sight(i, k + 1), sight11 = points.sight(i + 1, k + 1);
            if (!((sight00 | sight10 | sight01 | sight11) & micro_rows::in_depth)) {
                into.sight[slot] = into.sight[slot + 1] = micro_triangle_slots::none;
                continue;
            }
            const double u0 = column + i * step;
            const FVector& q00 = points.point(i, k);
            const FVector& q10 = points.point(i + 1, k);
            const FVector& q01 = points.point(i, k + 1);
            const FVector& q11 = points.point(i + 1, k + 1);
            const int_point p00 = points.pixel(i, k), p10 = points.pixel(i + 1, k);
            const int_point p01 = points.pixel(i, k + 1), p11 = points.pixel(i + 1, k + 1);
            const bool first_unseen = unseen(sight00 & sight10 & sight01, p00, p10, p01);
            const bool second_unseen = unseen(sight10 & sight11 & sight01, p10, p11, p01);
            if (first_unseen && second_unseen) {
                into.sight[slot] = into.sight[slot + 1] = micro_triangle_slots::none;
                continue;
            }
            const float d00 = points.distance(i, k), d10 = points.distance(i + 1, k);
            const float d01 = points.distance(i, k + 1), d11 = points.distance(i + 1, k + 1);

            // The second triangle takes the first's normal and colours where it shares its corners.
            const FVector first_normal = face_normal(q01 - q00, q10 - q00);
            const FVector second_normal = face_normal(q01 - q10, q11 - q10);
            _RGBcolor c00, c10, c01, c11;
            if (colored) {
                const bool follows = u0 == right_u;
                c00 = follows ? right_top : shading_.shade_point(ground(u0, v0, i, j));
                c10 = shading_.shade_point(ground(u0 + step, v0, i + 1, j));
                c01 = follows ? right_bottom : shading_.shade_point(ground(u0, v0 + step, i, j + 1));
                c11 = shading_.shade_point(ground(u0 + step, v0 + step, i + 1, j + 1));
                right_u = u0 + step;
                right_top = c10;
                right_bottom = c11;
            }
            if (first_unseen) {
                into.sight[slot] = micro_triangle_slots::none;
            } else {
                std::construct_at(&into.corners[slot],
                                  std::array<scanline_vertex, 3>{{{q00, first_normal, c00, p00, d00},
                                                                  {q10, first_normal, c10, p10, d10},
                                                                  {q01, first_normal, c01, p01, d01}}});
                record(slot, (sight00 & sight10 & sight01 & micro_rows::in_front) != 0,
                       reach_of_triangle(p00, p10, p01));
            }
            if (second_unseen) {
                into.sight[slot + 1] = micro_triangle_slots::none;
            } else {
                std::construct_at(&into.corners[slot + 1],
                                  std::array<scanline_vertex, 3>{{{q10, first_normal, c10, p10, d10},
                                                                  {q11, second_normal, c11, p11, d11},
                                                                  {q01, first_normal, c01, p01, d01}}});
                record(slot + 1, (sight10 & sight11 & sight01 & micro_rows::in_front) != 0,
                       reach_of_triangle(p10, p11, p01));
            }
        }
    }
    return reach;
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
bool scanline_scene::rocks_below_detail(int column, int row, float middle, float height) const {
    if (!flat_) return false;
    const FVector corner = flat_->scene_point(column, middle, row);
    const float rounding = 4 * std::numeric_limits<float>::epsilon() *
                           std::max({std::abs(corner.x), std::abs(corner.y), std::abs(corner.z), 1.0f});
    constexpr float widest = 1.5f;
    const FVector largest{widest, std::max(height, 0.25f), widest};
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

// Kept with the band whose draws placed it, and the columns that it may draw in.
void scanline_scene::record_box(const scanline_box& corners) {
    const auto [left, right] =
        std::ranges::minmax(corners, {}, [](const scanline_vertex& corner) { return corner.point.x; });
    recording_->boxes.push_back(corners);
    recording_->box_reaches.push_back(reach_of_columns(left.point.x, right.point.x));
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

}  // namespace mesaform
