/*
 * Converts between nested rows and heightfields or masks, makes repeatable rough elevations, and
 * recomputes the slabs' extremes to hold them against those that a heightfield keeps. The setters
 * allocate first, write the values and only then update the range or selection, which depends on
 * all of them.
 */
#include "support/grids.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

#include "foundation/text/format_text.h"

namespace test {

void set_posts(quorin::heightfield& grid, const rows& posts) {
    // The first row gives the width, so there must be one. A shorter row after it makes at()
    // throw, and the surplus of a longer one is ignored.
    set_posts(grid, std::ssize(posts.front()), std::ssize(posts), [&](int x, int z) { return posts[z].at(x); });
}

void set_posts(quorin::heightfield& grid, int width, int breadth, const elevation_function& elevation) {
    grid.allocate(width, breadth);
    for (int z = 0; z < breadth; ++z) {
        for (int x = 0; x < width; ++x) grid.set_elevation_raw(x, z, elevation(x, z));
    }
    grid.update_range();
}

namespace {

std::string bits_of(quorin::float_range range) {
    // Bits show what printed numbers may hide: 0.0 gives 00000000 and -0.0 gives 80000000.
    return quorin::format_text("%08x %08x", std::bit_cast<std::uint32_t>(range.min),
                               std::bit_cast<std::uint32_t>(range.max));
}

}  // namespace

// Slab by slab in the order of their index, each row by row, from the sentinels of 32767 x 65536; a post replaces an
// end only when it lies strictly beyond it. So NaN is never taken, and of equal zeros the first one stays. The range is
// widened by the slabs' pairs in the same order.
std::string slabs_unlike_a_scan(const quorin::heightfield& grid) {
    if (!grid.has_elevations()) return "";
    constexpr int side = 128;
    constexpr float sentinel = 2147418112.0f;
    // Rounds up, so that a partial slab counts: a width of 300 gives 427 / 128 = 3 slabs, the last
    // one 44 posts wide.
    const int across = (grid.width() + side - 1) / side;
    const int down = (grid.breadth() + side - 1) / side;
    if (grid.slabs().size() != static_cast<std::size_t>(across) * down) return "Number of slabs\n";
    std::string found;
    quorin::float_range overall{sentinel, -sentinel};
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            quorin::float_range slab{sentinel, -sentinel};
            for (int z = j * side; z < std::min((j + 1) * side, grid.breadth()); ++z) {
                for (int x = i * side; x < std::min((i + 1) * side, grid.width()); ++x) {
                    const float post = grid.elevation(x, z);
                    if (post < slab.min) slab.min = post;
                    if (post > slab.max) slab.max = post;
                }
            }
            // Slabs are numbered row by row: with 3 across, slab (1, 2) has index 2 * 3 + 1 = 7.
            const quorin::float_range kept = grid.slabs().get(static_cast<std::size_t>(j) * across + i);
            if (bits_of(kept) != bits_of(slab)) {
                found += quorin::format_text("Slab (%d, %d): %s, not %s\n", i, j, bits_of(kept).c_str(),
                                             bits_of(slab).c_str());
            }
            // A slab of nothing but NaN still holds the sentinels, which lie beyond no end of
            // `overall` and so leave it alone.
            if (slab.min < overall.min) overall.min = slab.min;
            if (slab.max > overall.max) overall.max = slab.max;
        }
    }
    if (bits_of(grid.range()) != bits_of(overall)) {
        found += "Range: " + bits_of(grid.range()) + ", not " + bits_of(overall) + "\n";
    }
    return found;
}

rows rows_of(const quorin::heightfield& grid) {
    rows result;
    for (int z = 0; z < grid.breadth(); ++z) result.emplace_back(grid.row(z).begin(), grid.row(z).end());
    return result;
}

float rough(int column, int row) {
    // The unsigned constants make the products wrap modulo 2^32 instead of overflowing, so a post
    // depends on its column and row alone.
    const std::uint32_t seed = column * 0x9E3779B1u ^ row * 0x85EBCA77u;
    // The standard fixes the sequence of minstd_rand, so the elevations are the same on each run.
    // They lie from 0 to 99.999: a remainder of 12345 gives 12.345.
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
        // Weights of 0, 5 and 0 in a row give ".#.".
        for (int x = 0; x < map.width(); ++x) result[y] += map.is_nonzero(x, y) ? '#' : '.';
    }
    return result;
}

void grid::select(const mask_rows& weights) {
    // The mask gets its size and weights before the grid is pointed at it.
    set_values(mask_, weights);
    set_selection_mask(&mask_);
}

void event_recorder::on_notify(int code, void* param) {
    // Recorded before the callback runs, so that on_event already finds its own code at the end of
    // `codes`.
    codes.push_back(code);
    if (on_event) on_event(code, param);
}

}  // namespace test
