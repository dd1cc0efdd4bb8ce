// Normals at the posts of a heightfield, and their cache.
#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>

#include "heightfield/surface/normals.h"

#include "foundation/system/processors.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

using fan = std::span<const fan_triangle>;

constexpr int_point north{0, -1}, north_east{1, -1}, east{1, 0}, south_east{1, 1};
constexpr int_point south{0, 1}, south_west{-1, 1}, west{-1, 0}, north_west{-1, -1};

constexpr fan_triangle fan_of_one[] = {{west, north}};
constexpr fan_triangle fan_of_four[] = {{west, north}, {north, north_east}, {north_east, south}, {south, west}};
constexpr fan_triangle fan_of_six[] = {{west, north},      {east, south},       {north, north_east},
                                       {north_east, east}, {south, south_west}, {south_west, west}};
constexpr fan_triangle fan_of_eight[] = {{west, north_west},  {north_west, north}, {north, north_east},
                                         {north_east, east},  {east, south_east},  {south_east, south},
                                         {south, south_west}, {south_west, west}};

constexpr fan_triangle top_left_fan[] = {{east, south}};
constexpr fan_triangle left_fan[] = {{north, east}, {east, south}};
constexpr fan_triangle bottom_left_fan[] = {{north, east}};
constexpr fan_triangle top_fan[] = {{south, west}, {east, south}};
constexpr fan_triangle bottom_fan[] = {{west, north}, {north, east}};
constexpr fan_triangle top_right_fan[] = {{south, west}};
constexpr fan_triangle right_fan[] = {{west, north}, {south, west}};
constexpr fan_triangle bottom_right_fan[] = {{west, north}};

// By column, then by row: first, inner, last.
constexpr fan border_fans[3][3] = {
    {top_left_fan, left_fan, bottom_left_fan}, {top_fan, {}, bottom_fan}, {top_right_fan, right_fan, bottom_right_fan}};

constexpr int normal_cost = 100;

int border_zone(int index, int count) {
    return index == 0 ? 0 : index == count - 1 ? 2 : 1;
}

// The same arithmetic serves one post, with a float for each elevation, and eight neighbouring posts of a row at
// once, with a lane of eight floats: each lane's normal has the bits of its post's own. The lanes never cross a call
// that is not inlined, so their passing convention does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"
constexpr int lane_count = 8;
using lanes = float __attribute__((vector_size(lane_count * sizeof(float))));

[[gnu::always_inline]] inline float root(float value) {
    return std::sqrt(value);
}
[[gnu::always_inline]] inline lanes root(const lanes& values) {
    lanes roots;
#pragma GCC unroll 8
    for (int k = 0; k < lane_count; ++k) roots[k] = std::sqrt(values[k]);
    return roots;
}

// A float as a Value: itself, or in every lane.
template <class Value>
[[gnu::always_inline]] inline Value broadcast(float value) {
    if constexpr (std::is_same_v<Value, float>) {
        return value;
    } else {
        Value all;
#pragma GCC unroll 8
        for (int k = 0; k < lane_count; ++k) all[k] = value;
        return all;
    }
}

// A vector for one post, or one for each lane.
template <class Value>
struct post_vector {
    Value x, y, z;
};

template <class Value>
[[gnu::always_inline]] inline post_vector<Value> normalized(const post_vector<Value>& v) {
    const Value size = root(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / size, v.y / size, v.z / size};
}

// Always inlined, so that the loop over a fan known at compile time unrolls and its offsets fold away. `elevation`
// gives the post's own (times the scale) at an offset from it.
template <class Value, class Elevation>
[[gnu::always_inline]] inline post_vector<Value> fan_sum(const Elevation& elevation, fan triangles) {
    const Value centre = elevation(int_point{});
    // (centre - second) x (third - second) at unit length, turned upward. The offsets are subtracted as whole
    // numbers, since some compilers turn 0.0f - x into -x, which is -0 for x = 0.
    const auto upward_normal = [&](const fan_triangle& triangle) {
        const int_point a = triangle.second, b = triangle.third;
        const Value second = elevation(a);
        const auto ux = static_cast<float>(0 - a.x), uz = static_cast<float>(0 - a.y);
        const auto vx = static_cast<float>(b.x - a.x), vz = static_cast<float>(b.y - a.y);
        const Value uy = centre - second;
        const Value vy = elevation(b) - second;
        const post_vector<Value> n =
            normalized<Value>({uy * vz - uz * vy, broadcast<Value>(uz * vx - ux * vz), ux * vy - uy * vx});
        const auto downward = n.y < 0;
        return post_vector<Value>{downward ? -n.x : n.x, downward ? -n.y : n.y, downward ? -n.z : n.z};
    };
    // From the first triangle on, rather than from zero, which would turn a sum of zeros below zero into one above.
    post_vector<Value> sum = upward_normal(triangles.front());
#pragma GCC unroll 8
    for (const fan_triangle& triangle : triangles.subspan(1)) {
        const post_vector<Value> n = upward_normal(triangle);
        sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
    }
    return sum;
}

template <class Value, class Elevation>
[[gnu::always_inline]] inline post_vector<Value> fan_mean(const Elevation& elevation, fan triangles) {
    const post_vector<Value> sum = fan_sum<Value>(elevation, triangles);
    const auto count = static_cast<float>(triangles.size());
    return normalized<Value>({sum.x / count, sum.y / count, sum.z / count});
}

[[gnu::always_inline]] inline FVector vector_of(const post_vector<float>& n) {
    return {n.x, n.y, n.z};
}

[[gnu::always_inline]] inline FVector post_normal(const heightfield& grid, int_point post, float scale, fan triangles,
                                                  bool averaged) {
    const auto elevation = [&](int_point offset) {
        return grid.elevation(post.x + offset.x, post.y + offset.y) * scale;
    };
    return vector_of(averaged ? fan_mean<float>(elevation, triangles) : fan_sum<float>(elevation, triangles));
}

// The rows above, at and below the posts, each from the first post's column.
struct lane_rows {
    const float* above;
    const float* here;
    const float* below;

    [[gnu::always_inline]] lanes operator()(int_point offset) const {
        const float* row = offset.y < 0 ? above : offset.y > 0 ? below : here;
        lanes values;
        __builtin_memcpy(&values, row + offset.x, sizeof values);
        return values;
    }
};

// The normals of posts first to first + count - 1 of an inner row, none of them on the border.
[[gnu::always_inline]] inline void inner_run(const heightfield& grid, int row, int first, int count,
                                             normal_method method, FVector* out) {
    const lane_rows start{grid.row(row - 1).data(), grid.row(row).data(), grid.row(row + 1).data()};
    const auto lane_run = [&](auto normals_of) {
        int i = 0;
        for (; i + lane_count <= count; i += lane_count) {
            const int column = first + i;
            const post_vector<lanes> n =
                normals_of(lane_rows{start.above + column, start.here + column, start.below + column});
            for (int k = 0; k < lane_count; ++k) out[i + k] = {n.x[k], n.y[k], n.z[k]};
        }
        for (; i < count; ++i) out[i] = normal_at(grid, first + i, row);
    };
    switch (method) {
        case normal_method::one_triangle:
            return lane_run([](const lane_rows& rows) { return fan_sum<lanes>(rows, fan_of_one); });
        case normal_method::six_triangles:
            return lane_run([](const lane_rows& rows) { return fan_mean<lanes>(rows, fan_of_six); });
        case normal_method::eight_triangles:
            return lane_run([](const lane_rows& rows) { return fan_mean<lanes>(rows, fan_of_eight); });
        default: return lane_run([](const lane_rows& rows) { return fan_mean<lanes>(rows, fan_of_four); });
    }
}

void inner_run_in_plain_vectors(const heightfield& grid, int row, int first, int count, normal_method method,
                                FVector* out) {
    inner_run(grid, row, first, count, method, out);
}

#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::flatten]] void inner_run_in_wide_vectors(const heightfield& grid, int row, int first,
                                                                     int count, normal_method method, FVector* out) {
    inner_run(grid, row, first, count, method, out);
}
#endif

// The normals at scale 1 of the posts of a row from `first` on, lane by lane where no fan reaches past the border.
void row_of_normals(const heightfield& grid, int row, int first, int count, FVector* out) {
    const int width = grid.width();
    const bool inner_row = row > 0 && row < grid.breadth() - 1 && width >= 2;
    const int inner_first = std::max(first, 1);
    const int inner_end = std::min(first + count, width - 1);
    if (!inner_row || inner_end - inner_first < lane_count) {
        for (int i = 0; i < count; ++i) out[i] = normal_at(grid, first + i, row);
        return;
    }
    for (int column = first; column < inner_first; ++column) out[column - first] = normal_at(grid, column, row);
    FVector* inner = out + (inner_first - first);
#if defined(__x86_64__)
    if (has_wide_vectors()) {
        inner_run_in_wide_vectors(grid, row, inner_first, inner_end - inner_first, grid.normals().method(), inner);
    } else
#endif
    {
        inner_run_in_plain_vectors(grid, row, inner_first, inner_end - inner_first, grid.normals().method(), inner);
    }
    for (int column = inner_end; column < first + count; ++column) out[column - first] = normal_at(grid, column, row);
}

}  // namespace

std::span<const fan_triangle> normal_fan(int_size grid, int_point post, normal_method method) {
    const fan border = border_fans[border_zone(post.x, grid.width)][border_zone(post.y, grid.height)];
    if (!border.empty()) return border;

    switch (method) {
        case normal_method::one_triangle: return fan_of_one;
        case normal_method::six_triangles: return fan_of_six;
        case normal_method::eight_triangles: return fan_of_eight;
        default: return fan_of_four;
    }
}

FVector normal_at(const heightfield& grid, int column, int row, float scale) {
    const normal_lattice& kept = grid.normals();
    if (scale == 1 && kept.holds(column, row)) return kept.at(column, row);
    if (grid.width() < 2 || grid.breadth() < 2) return FVector::unit_y();

    const int_point post{column, row};
    const fan border = border_fans[border_zone(column, grid.width())][border_zone(row, grid.breadth())];
    if (!border.empty()) return post_normal(grid, post, scale, border, true);

    switch (kept.method()) {
        case normal_method::one_triangle: return post_normal(grid, post, scale, fan_of_one, false);
        case normal_method::six_triangles: return post_normal(grid, post, scale, fan_of_six, true);
        case normal_method::eight_triangles: return post_normal(grid, post, scale, fan_of_eight, true);
        default: return post_normal(grid, post, scale, fan_of_four, true);
    }
}

void build_normals_cache(heightfield& grid, const int_rect& area, int step) {
    const int_rect inside = area.intersected(grid.extents());
    if (step < 1 || !inside.has_cells()) return;

    const int_size counts{inside.width() / step, inside.height() / step};
    const int_rect covered =
        int_rect::of_size(counts.width * step, counts.height * step).translated(inside.left, inside.top);
    normal_lattice& kept = grid.normals();
    if (kept.keeps(covered, step)) return;

    kept.forget();
    if (counts.cell_count() == 0) return;

    tracked_array<FVector> normals(counts.cell_count(), "normals", uninitialised);
    const auto fill_row = [&](int j) {
        FVector* out = &normals[static_cast<std::size_t>(j) * counts.width];
        if (step == 1) return row_of_normals(grid, covered.top + j, covered.left, counts.width, out);
        for (int i = 0; i < counts.width; ++i)
            out[i] = normal_at(grid, covered.left + i * step, covered.top + j * step);
    };
    for_each_row(int_rect::of_size(counts), nullptr, fill_row, normal_cost);
    kept.keep(std::move(normals), covered, step, counts.width);
}

}  // namespace quorin
