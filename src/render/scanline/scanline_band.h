// A band of a scanline rendering's rows of cells, which the scene's passes share: the posts of each row, what the
// passes decide of each cell, the bumps and rocks the band's draws keep, and the small helpers that the water's pass
// and the terrain's both inline. Only the scene's own files include it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "foundation/geometry/int_rect.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"
#include "render/scanline/scanline_bumps.h"
#include "render/scanline/scanline_scene.h"
#include "scene/base_shapes/hf_uv_map.h"

namespace mesaform {

// What the band's records are made of, which nothing outside the scene's files uses.
namespace scanline_detail {

// The box, unless the cell lies outside the picture or spans its whole width or height.
inline std::optional<cell_box> visible_box(const cell_box& box, int width, int height) {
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
    std::optional<quorin::int_rect> within(const quorin::int_rect& picture) const {
        if (min_x > max_x) return std::nullopt;
        return quorin::int_rect{min_x, min_y, max_x, max_y}.intersected(picture);
    }
};

// Truncation keeps the order of values, so the truncated least is the least of the truncated; only NaN, which the least
// of doubles passes over, breaks that. Each value on its own: packed into vectors, the points would wait for their
// stores to be read back. Inlined into the loops over every cell, which then keep the box in registers.
[[gnu::always_inline]] inline std::optional<cell_box> box_of_pixels(quorin::int_point a, quorin::int_point b,
                                                                    quorin::int_point c, quorin::int_point d, int width,
                                                                    int height) {
    const int ax = a.x, bx = b.x, cx = c.x, dx = d.x;
    const int ay = a.y, by = b.y, cy = c.y, dy = d.y;
    const cell_box box{std::min(std::min(ax, bx), std::min(cx, dx)), std::min(std::min(ay, by), std::min(cy, dy)),
                       std::max(std::max(ax, bx), std::max(cx, dx)), std::max(std::max(ay, by), std::max(cy, dy))};
    return visible_box(box, width, height);
}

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

}  // namespace scanline_detail

// What the projection of a post says.
struct post_sight {
    enum : std::uint8_t { in_depth = 1, in_front = 2, not_a_number = 4 };

    static std::uint8_t of(const projected_point& projected) {
        return static_cast<std::uint8_t>((projected.in_depth() ? in_depth : 0) | (projected.in_front ? in_front : 0) |
                                         (projected.x != projected.x || projected.y != projected.y ? not_a_number : 0));
    }
};

// The posts of one row, each worked out once for the two rows of cells that share it.
struct scanline_scene::post_row {
    int row = -1;
    std::vector<float> elevation;
    std::vector<quorin::FVector> position;
    std::vector<quorin::int_point> point;
    std::vector<std::uint8_t> seen;  // of post_sight
    std::vector<float> distance;
    std::vector<quorin::FVector> normal;
    std::vector<quorin::_RGBcolor> color;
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
            const quorin::FVector at =
                scene.flat_ ? scene.flat_->scene_point(c, height, row) : scene.shape_.map_scene_point(c, height, row);
            position[i] = at;
            const projected_point projected = scene.view_.project(at);
            point[i] = projected.point();
            seen[i] = post_sight::of(projected);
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
                seen[i] = post_sight::of(at);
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
    scanline_detail::row_made_array<scanline_detail::scanline_cell> cells;
    // The columns that each cell may draw in, kept apart so that a part passes over the others' cells quickly.
    scanline_detail::row_made_array<scanline_columns> reaches;
    scanline_detail::row_made_array<scanline_detail::scanline_decision> decisions;
    scanline_detail::row_made_array<std::uint8_t>
        drawn_cells;  // kept apart, since the posts' pass looks at four for each post
    // Of each row, the rock limits of its drawn cells one after the other, and how many there are: a row of cells all
    // too small for bumps and rocks makes its draws from these alone.
    scanline_detail::row_made_array<std::int32_t> drawn_rock_limits;
    std::vector<std::uint32_t> drawn_count;
    // What the drawn cells of each row cover, if anything.
    std::vector<std::optional<quorin::int_rect>> covered;
    // Where in each row the cells lie that reach each group of columns.
    std::vector<scanline_detail::column_groups> groups;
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
    std::unique_ptr<std::array<scanline_vertex, 3>[], scanline_detail::unconstructed_deleter> triangles;
    std::size_t triangle_room = 0;
    std::vector<std::uint8_t> triangle_sight;  // of micro_triangle_slots
    std::vector<scanline_columns> triangle_reaches;
    std::size_t triangle_count = 0;
    static constexpr std::size_t triangles_in_a_run = 64;
    std::vector<scanline_columns> run_reaches;
    std::vector<scanline_box> boxes;
    std::vector<scanline_columns> box_reaches;

    // Water without waves keeps the normals of the cells before: those at the start of the band.
    std::array<quorin::FVector, 3> carried_normals;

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
          groups(rows, scanline_detail::column_groups(picture_width)),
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
    scanline_detail::cell_rows_view view() const {
        return {drawn_cells.data(), cell_rows, static_cast<int>(cell_columns())};
    }
    std::uint8_t& drawn(int row, int column) {
        return drawn_cells[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    bool drawn(int row, int column) const { return view().drawn(row, column); }
    scanline_detail::scanline_cell& cell(int row, int column) {
        return cells[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    const scanline_detail::scanline_cell& cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    scanline_detail::scanline_decision& decision(int row, int column) {
        return decisions[static_cast<std::size_t>(row) * cell_columns() + static_cast<std::size_t>(column)];
    }
    const scanline_detail::scanline_decision& decision(int row, int column) const {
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

    // Of the water with waves, which takes four draws for each drawn cell: where each row's draws begin, after those
    // of the band's rows before it, and how many cells the band draws.
    void count_drawn_water() {
        std::uint64_t so_far = 0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(cell_rows); ++k) {
            drawn_before[k] = so_far;
            so_far += drawn_in_row[k];
        }
        drawn_in_band = so_far;
    }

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
        quorin::for_each_row({0, from, std::max(columns - 1, 0), to}, nullptr, work, cost_of_a_post);
    }
};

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
    return scanline_detail::box_of_pixels(top.point[left], top.point[right], bottom.point[left], bottom.point[right],
                                          width, height);
}

inline scanline_columns scanline_scene::reach_of(const cell_box& box) const {
    return reach_of_columns(box.min_x, box.max_x);
}

inline scanline_columns scanline_scene::reach_of_columns(int left, int right) const {
    const int last = view_.width * view_.scale - 1;
    return {std::clamp(left, 0, last), std::clamp(right, 0, last)};
}

}  // namespace mesaform
