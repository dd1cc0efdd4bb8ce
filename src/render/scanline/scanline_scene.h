// The geometry of a scanline rendering: the water plane, the terrain's cells as triangles, bumpy cells as fractal
// micro-grids and clusters of rocks, all in one order of random draws. The software renderer and the OpenGL one walk
// the same scene and differ only in their target, which draws the triangles and boxes and shows the rows.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/color/color.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/matrix.h"
#include "foundation/geometry/projection.h"
#include "foundation/geometry/vector.h"
#include "foundation/system/strips.h"
#include "heightfield/surface/normal_method_scope.h"
#include "render/scanline/flat_posts.h"
#include "render/scanline/scanline_random.h"

namespace quorin {
class heightfield;
class hf_uv_map;
}  // namespace quorin

namespace mesaform {

class hf_shading_context;
class rendermask_usage;
class scene_pane;
class shaped_surface;
struct scanline_render_settings;

// A corner of a box or a triangle, with where it lands in the picture.
struct scanline_vertex {
    quorin::FVector position;
    quorin::FVector normal;
    quorin::_RGBcolor color;
    quorin::int_point point;
    float distance = 0;  // from the eye
};

using scanline_box = std::array<scanline_vertex, 8>;

// The picture area of a cell's corners, in render pixels.
struct cell_box {
    int min_x = 0;
    int min_y = 0;
    int max_x = 0;
    int max_y = 0;

    // The larger of max x - min x and max y - min y, at most 65535. Beside the eye a corner's pixel may lie so far
    // off that the difference does not fit an int.
    std::uint16_t extent() const {
        const std::int64_t larger = std::max(std::int64_t{max_x} - min_x, std::int64_t{max_y} - min_y);
        return static_cast<std::uint16_t>(std::min<std::int64_t>(larger, 65535));
    }

    friend bool operator==(const cell_box&, const cell_box&) = default;
};

struct projected_point;

// The picture area of a cell's corners, if the cell is to be drawn: unless it lies outside the picture or spans its
// whole width or height. From the projected corners, or from their pixels, which give the same unless one is NaN.
std::optional<cell_box> cell_box_of(const std::array<projected_point, 4>& corners, int width, int height);
std::optional<cell_box> cell_box_of(quorin::int_point a, quorin::int_point b, quorin::int_point c, quorin::int_point d,
                                    int width, int height);

struct scene_ball {
    quorin::FVector centre;
    float radius = 0;
};

// Of each cell between two rows of posts, what its rock is placed by: the middle and the difference of its highest and
// lowest corner elevations, by column.
struct rock_heights {
    std::vector<float> middle;
    std::vector<float> height;

    // Of the cells from column `first` to `last`, given the elevations of the row's posts and of the next row's.
    void measure(std::span<const float> top, std::span<const float> bottom, int first, int last);
};

// Around every rock that the cells from column `first` to `last` of a row may place on the flat shape, given the
// elevations of the row's posts and of the next row's, or the cells' measures; none when an elevation is not finite.
std::optional<scene_ball> rock_ball_along(const flat_posts& posts, int row, std::span<const float> top,
                                          std::span<const float> bottom, int first, int last);
std::optional<scene_ball> rock_ball_along(const flat_posts& posts, int row, const rock_heights& cells, int first,
                                          int last);

// Whether a triangle turns its back on the eye, or has no area. The normalised dot product that decides has the sign of
// the plain one, so no lengths are taken. Here, so that the pass over every cell inlines it.
inline bool faces_eye(const quorin::FVector& eye, const std::array<quorin::FVector, 3>& points) {
    const quorin::FVector view = points[2] - eye;
    const quorin::FVector normal = cross(points[1] - points[0], points[2] - points[0]);
    if (normal.x == 0 && normal.y == 0 && normal.z == 0) return true;
    return dot(normal, view) < 0;
}

// The highest and lowest of a cell's four corner elevations.
inline float corner_max(const std::array<float, 4>& elevations) {
    return *std::ranges::max_element(elevations);
}
inline float corner_min(const std::array<float, 4>& elevations) {
    return *std::ranges::min_element(elevations);
}

// Some columns of the picture, in render pixels, inclusive; by default every column there is.
struct scanline_columns {
    int first = std::numeric_limits<int>::min();
    int last = std::numeric_limits<int>::max();

    // Every column meets even what reaches none, such as a triangle not wholly in front of the eye: a target that takes
    // them all, as OpenGL's does, draws that too and lets its clipping cut it.
    bool meet(int low, int high) const { return is_every() || (high >= first && low <= last); }
    bool is_every() const {
        return first == std::numeric_limits<int>::min() && last == std::numeric_limits<int>::max();
    }
};

// Of what draws nothing.
inline constexpr scanline_columns nowhere_columns{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};

// Makes `columns` take in `other` as well; an empty range, first above last, adds nothing.
inline void unite(scanline_columns& columns, const scanline_columns& other) {
    columns.first = std::min(columns.first, other.first);
    columns.last = std::max(columns.last, other.last);
}

struct bumpy_cell;
struct micro_heights;
struct micro_triangle_slots;
class micro_rows;

// What draws the triangles and boxes, or some columns of them.
class scanline_part {
public:
    virtual ~scanline_part() = default;

    // Without colours, only geometry is drawn.
    virtual bool wants_colors() const = 0;

    // `in_front` says whether every corner lies in front of the near plane.
    virtual void draw_triangle(const std::array<scanline_vertex, 3>& corners, bool in_front) = 0;
    virtual void draw_box(const scanline_box& corners) = 0;

    // Whether draw_triangle would leave out a triangle whose corners all land on `point`, given the distances of its
    // first two corners, having counted it as draw_triangle would; false when it has to be drawn after all.
    virtual bool drops_micropolygon(quorin::int_point, float, float, bool) { return false; }
};

using scanline_part_drawing = std::function<void(scanline_part& part, const scanline_columns& columns)>;

// Where the work of what is to be drawn lies across the picture: the columns where nearly all of it lies, if any, and
// about how many cells reach each group of 2^shift columns from the first, if that is known.
struct scanline_load {
    scanline_columns busy;
    std::vector<std::uint32_t> cells_by_group;
    int shift = 0;
};

// Work in stages of items (see run_item_stages), and how many strips it is worth on its own.
struct scanline_side_work {
    int strips = 1;
    std::vector<quorin::item_stage> stages;
};

class scanline_target {
public:
    virtual ~scanline_target() = default;

    virtual bool wants_colors() const = 0;

    // Whether its parts draw nothing and count nothing for a triangle that lies partly behind the eye, or on one row
    // of the picture but for one that falls on a single pixel, so that such triangles need not be made.
    virtual bool ignores_unseen_triangles() const { return false; }

    // Has `draw` draw what is to be drawn into parts, each of which takes some columns of the picture and draws
    // nothing outside them, perhaps all at the same time; every pixel still meets its triangles in their order.
    // `load` says where it lies, which the parts may share out between them by. `beside`, if there is one, runs on
    // the calling thread meanwhile or afterwards, and touches nothing that the parts read.
    virtual void draw_parts(const scanline_part_drawing& draw, const scanline_load& load,
                            const std::function<void()>& beside) = 0;
    // The same, with `after` for the cores that have no part left to take: work that touches nothing that the parts
    // or `beside` touch, and ends before this returns. By default it follows the parts.
    virtual void draw_parts_then(const scanline_part_drawing& draw, const scanline_load& load,
                                 const std::function<void()>& beside, const scanline_side_work& after) {
        draw_parts(draw, load, beside);
        quorin::run_item_stages(after.strips, after.stages);
    }

    // After every so many cells that were decided; true stops the rendering.
    virtual bool stop_requested() { return false; }

    // Whether each row of the terrain is to be finished, and the progress told, as soon as its cells are drawn, rather
    // than once for the rows of a band: for a target that draws a band on the calling thread, one cell after the
    // other, which would otherwise show nothing and hear no cancel until the whole band is drawn.
    virtual bool finishes_each_row() const { return false; }

    // After each row of cells of a pass; `drawn` is what its cells covered of the picture, in render pixels, if
    // anything.
    virtual void row_finished(int row, const std::optional<quorin::int_rect>& drawn) = 0;
    // Once the rows of a band are finished, with the fraction of the rendering that its last row ends; the progress
    // display may look for the user's cancel here and throw.
    virtual void progress(float fraction) = 0;
};

// Toward zero, with NaN as 0 and what lies beyond int as its limits.
inline int saturated_trunc(double value) {
    if (!(value == value)) return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, lowest, highest)));
}

// What a projected point gives: picture x and y, from the top left corner and in render pixels, and the depth.
struct projected_point {
    double x = 0;
    double y = 0;
    double depth = 0;       // 0 at the near plane and 1 at the far one
    bool in_front = false;  // not behind the eye, nor nearer than the near plane
    bool projected = false;

    bool in_depth() const { return projected && depth > 0 && depth < 1; }
    // Truncated toward zero, and saturated. Here, so that the passes over every point inline it.
    quorin::int_point point() const { return {saturated_trunc(x), saturated_trunc(y)}; }
};

struct scanline_view {
    // `scale` is the render pixels to a pane pixel.
    scanline_view(const quorin::view_transform& transform, float near_plane, quorin::int_size pane, int scale,
                  const quorin::FVector& eye);

    float near_plane = 0;
    int width = 0;  // of the pane
    int height = 0;
    int scale = 1;
    quorin::FVector eye;

    // With the picture's y downward, and x and y in render pixels. Here, so that the passes over every post inline it.
    projected_point project(const quorin::FVector& point) const {
        projected_point result = project_unscaled(point);
        result.x *= scale;
        result.y *= scale;
        return result;
    }
    // In pane pixels. As gluProject, with both matrices in one; for a perspective projection, w is the distance in
    // front of the eye.
    projected_point project_unscaled(const quorin::FVector& point) const {
        const quorin::matrix4d& m = combined_;
        const double x = point.x, y = point.y, z = point.z;
        const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
        projected_point result;
        if (w == 0) return result;
        const double half_over_w = 0.5 / w;
        result.projected = true;
        result.x = ((m[0] * x + m[4] * y + m[8] * z + m[12]) * half_over_w + 0.5) * viewport_[2] + viewport_[0];
        result.y =
            height - (((m[1] * x + m[5] * y + m[9] * z + m[13]) * half_over_w + 0.5) * viewport_[3] + viewport_[1]);
        result.depth = (m[2] * x + m[6] * y + m[10] * z + m[14]) * half_over_w + 0.5;
        result.in_front = w >= near_plane;
        return result;
    }

    // What project gives for each of `points`, into `out`, and their distances from the eye: four at a time where the
    // processor has the registers, by the same steps on each lane, so to the same bits.
    void project_all(std::span<const quorin::FVector> points, std::span<projected_point> out,
                     std::span<float> distances) const;

    // Whether every point within `radius` of `centre` lies in front of the eye and projects, in pane pixels, into
    // a rectangle narrower and lower than `side`. False whenever that cannot be shown.
    bool ball_projects_below(const quorin::FVector& centre, float radius, double side) const;

private:
    quorin::matrix4d combined_;  // projection x modelview
    std::array<int, 4> viewport_;
    double w_slope_;  // how fast w can change over a unit of distance
};

// The eye and the pane's light in the scene's space, whose z runs the other way from the camera's; the light is the
// one that the pane's OpenGL picture is lit by.
quorin::FVector scanline_eye(const scene_pane& pane);
quorin::FVector scanline_light(const scene_pane& pane);

// The colours of a rendering: the pane's texture without lighting of their own, which the rendering adds.
void begin_scanline_shading(hf_shading_context& shading, const scene_pane& pane);

// Switches the heightfield to the normals that the pane's lighting asks for, until the rendering ends.
class scanline_normals_scope : public quorin::normal_method_scope {
public:
    explicit scanline_normals_scope(scene_pane& pane);
};

class scanline_scene {
public:
    // The masks weigh the bumps and the rocks of each cell.
    struct masks {
        const rendermask_usage& bumps;
        const rendermask_usage& rocks;
    };

    scanline_scene(scene_pane& pane, const scanline_render_settings& settings, const scanline_view& view,
                   const hf_shading_context& shading, masks weights, scanline_target& target);
    ~scanline_scene();

    // Both passes, with water first when the pane shows it. False when stopped.
    bool run();

private:
    struct post_row;
    struct band;
    // The water's two bands are the terrain's first two: made once, since first touching their memory costs much.
    band& reused_band(std::size_t index);
    const quorin::FVector& vertex_normal(post_row& posts, int column) const;
    const quorin::_RGBcolor& heixel_color(post_row& posts, int column) const;
    const quorin::FVector& displacement(post_row& posts, int column) const;
    float distance_from_eye(const quorin::FVector& point) const { return (point - view_.eye).length(); }

    // The water, band after band: the posts and cells of the next band are worked out on the cores that have no part
    // of this one left to draw.
    struct water_sheet;
    void water_pass(float progress_scale);
    scanline_side_work water_preparation(band& cells, const water_sheet& water);
    void judge_shores(band& cells, int k, const water_sheet& water) const;
    void fill_water_posts(band& cells, int k, const water_sheet& water) const;
    void judge_water_row(band& cells, int k, const water_sheet& water) const;
    void shade_water_posts(band& cells, int k, const water_sheet& water) const;

    // The terrain, band after band: the posts and cells of a band are worked out on all the cores, while the parts
    // draw the band two before it; then the random draws decide, cell after cell, its bumps and rocks, while the
    // parts draw the band before; whenever its shapes fill up, and at its end, they are drawn.
    struct water_culling;
    // The cells before `end` are decided, and have to be drawn before the next: the band is full, or stopped.
    struct ordered_stop {
        std::size_t end;
        bool stopping;
    };
    bool terrain_pass(float progress_offset, float progress_scale);
    void prepare_terrain_band(band& cells, const water_culling& culling);
    // The same as work that the cores may take on while the parts draw another band.
    scanline_side_work terrain_preparation(band& cells, const water_culling& culling);
    void judge_terrain_row(band& cells, int k, const water_culling& culling) const;
    void shade_terrain_posts(band& cells, int k) const;
    // The draws for bumps and rocks, in order, from cell `from` of the band on; the bumps and the rocks' boxes are
    // kept for drawing.
    std::optional<ordered_stop> make_terrain_draws(band& cells, std::size_t from);
    bool make_plain_row_draws(const band& cells, int k, int first_column);
    bool make_cell_draws(band& cells, int k, int c);
    void draw_terrain_band(band& cells, std::size_t end, const std::function<void()>& beside,
                           const scanline_side_work& after = {});
    std::optional<int> finish_terrain_draws(band& cells, std::optional<ordered_stop> due);
    // The terrain pass's progress at the end of row `r`.
    float terrain_progress(int r) const;
    void draw_water_cells(const band& cells, scanline_part& part, const scanline_columns& columns) const;
    void draw_terrain_cells(const band& cells, scanline_part& part, const scanline_columns& columns) const;
    // The picture area of cell `column` between two rows of posts, if the cell is to be drawn.
    std::optional<cell_box> cell_box_between(const post_row& top, const post_row& bottom, std::size_t column) const;
    scanline_columns reach_of(const cell_box& box) const;
    // The picture's columns from `left` to `right`, those beyond it taken as its first or last.
    scanline_columns reach_of_columns(int left, int right) const;
    scanline_load load_of(const band& cells) const;
    void record_box(const scanline_box& corners);

    // Bumps and rocks
    static constexpr int draws_for_a_turn = 4;  // of a rock's box: its axis and its angle
    // What a placed rock draws when its first box is not drawn: its place, its width and depth, and its box's turn.
    static constexpr int draws_of_a_hidden_rock = 4 + draws_for_a_turn;
    // The bumpy cells' triangles that the band's draws left to be worked out, on all the cores.
    void work_out_bumps(band& cells);
    // The triangles of the micro-cells in rows `first` on of a bumpy cell, as many rows as `points` holds, into their
    // slots; what columns they reach.
    scanline_columns draw_micro_rows(const bumpy_cell& cell, const micro_heights& heights, int first,
                                     micro_rows& points, const micro_triangle_slots& into) const;
    // One that the cell's draw has placed, in front of the level of detail as far as is known.
    void place_rock(int column, int row, const std::array<float, 4>& elevations);
    bool rocks_below_detail(int column, int row, float middle, float height) const;
    // The same for each of the cells from column `first` to `last` of a row, if it can be shown for all of them at
    // once.
    bool rocks_below_detail_along(int row, const rock_heights& cells, int first, int last) const;

    struct rock {
        quorin::_RGBcolor color;
        quorin::FVector centre;
        quorin::FVector size;
        int level = 1;
        quorin::CFMatrix orientation;
    };
    bool below_detail(const rock& box) const;
    void draw_rock_cluster(const rock& box);
    bool draw_rock_box(const rock& box);

    scene_pane& pane_;
    const scanline_render_settings& settings_;
    const scanline_view& view_;
    const hf_shading_context& shading_;
    masks weights_;
    scanline_target& target_;
    const quorin::heightfield& hf_;
    const quorin::hf_uv_map& shape_;
    const shaped_surface& surface_;   // asked once: the pane sizes its shape whenever it hands it out
    std::optional<flat_posts> flat_;  // on the flat shape
    scanline_random random_;

    band* recording_ = nullptr;  // the band whose rocks are being worked out
    std::array<std::unique_ptr<band>, 3> bands_;
    // Asking costs more than most cells.
    static constexpr unsigned cells_between_stop_checks = 64;
    unsigned decided_cells_ = 0;
    float terrain_progress_offset_ = 0;
    float terrain_progress_scale_ = 1;

    // Each core's points while it works out micro-grids.
    std::array<std::unique_ptr<micro_rows>, quorin::max_strips> micro_rows_;
};

}  // namespace mesaform
