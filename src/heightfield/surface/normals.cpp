// Normals at the posts of a heightfield, and their cache.
#include <span>

#include "heightfield/surface/normals.h"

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

// Always inlined, so that the loop over a fan known at compile time unrolls and its offsets fold away.
[[gnu::always_inline]] inline FVector normal_sum(const heightfield& grid, int_point post, float scale, fan triangles) {
    // Relative to the post: only the differences matter, and small whole numbers are exact.
    const auto corner = [&](int_point offset) {
        return FVector{static_cast<float>(offset.x), grid.elevation(post.x + offset.x, post.y + offset.y) * scale,
                       static_cast<float>(offset.y)};
    };
    const FVector centre = corner({});
    FVector sum;
#pragma GCC unroll 8
    for (const fan_triangle& triangle : triangles) {
        sum += upward_triangle_normal(centre, corner(triangle.second), corner(triangle.third));
    }
    return sum;
}

[[gnu::always_inline]] inline FVector mean_normal(const heightfield& grid, int_point post, float scale, fan triangles) {
    return (normal_sum(grid, post, scale, triangles) / static_cast<float>(triangles.size())).normalized();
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
    if (!border.empty()) return mean_normal(grid, post, scale, border);

    switch (kept.method()) {
        case normal_method::one_triangle: return normal_sum(grid, post, scale, fan_of_one);
        case normal_method::six_triangles: return mean_normal(grid, post, scale, fan_of_six);
        case normal_method::eight_triangles: return mean_normal(grid, post, scale, fan_of_eight);
        default: return mean_normal(grid, post, scale, fan_of_four);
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
        for (int i = 0; i < counts.width; ++i)
            out[i] = normal_at(grid, covered.left + i * step, covered.top + j * step);
    };
    for_each_row(int_rect::of_size(counts), nullptr, fill_row, normal_cost);
    kept.keep(std::move(normals), covered, step, counts.width);
}

}  // namespace quorin
