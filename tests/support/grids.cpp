#include "support/grids.h"

#include <random>

namespace test {

void set_posts(quorin::heightfield& grid, const rows& posts) {
    set_posts(grid, std::ssize(posts.front()), std::ssize(posts), [&](int x, int z) { return posts[z].at(x); });
}

void set_posts(quorin::heightfield& grid, int width, int breadth, const elevation_function& elevation) {
    grid.allocate(width, breadth);
    for (int z = 0; z < breadth; ++z) {
        for (int x = 0; x < width; ++x) grid.set_elevation_raw(x, z, elevation(x, z));
    }
    grid.update_range();
}

rows rows_of(const quorin::heightfield& grid) {
    rows result;
    for (int z = 0; z < grid.breadth(); ++z) result.emplace_back(grid.row(z).begin(), grid.row(z).end());
    return result;
}

float rough(int column, int row) {
    const std::uint32_t seed = column * 0x9E3779B1u ^ row * 0x85EBCA77u;
    return static_cast<float>(std::minstd_rand(seed ^ seed >> 13)() % 100000) / 1000;
}

void set_values(quorin::mask_map16& mask, const mask_rows& values) {
    mask.allocate(std::ssize(values.front()), std::ssize(values));
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) mask.set_value(x, y, values[y].at(x));
    }
    mask.update_selection();
}

mask_rows values_of(const quorin::intensity_map16& mask) {
    mask_rows result;
    for (int y = 0; y < mask.height(); ++y) result.emplace_back(mask.row(y).begin(), mask.row(y).end());
    return result;
}

picture picture_of(const quorin::intensity_map& map) {
    picture result(map.height());
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) result[y] += map.is_nonzero(x, y) ? '#' : '.';
    }
    return result;
}

void grid::select(const mask_rows& weights) {
    set_values(mask_, weights);
    set_selection_mask(&mask_);
}

void event_recorder::on_notify(int code, void* param) {
    codes.push_back(code);
    if (on_event) on_event(code, param);
}

}  // namespace test
