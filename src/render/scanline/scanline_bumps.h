// Bumpy cells: a cell that is large on screen becomes a fractal micro-grid of triangles. Only its size and its
// heights come from the rendering's random draws, in their order; its points, normals, colours and triangles are
// worked out afterwards on the cores, each cell into triangles of its own among those of its band.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/scanline/scanline_random.h"
#include "render/scanline/scanline_scene.h"

namespace mesaform {

// The heights of a micro-grid of size x size points, row after row.
struct micro_heights {
    std::span<float> heights;
    int size = 0;

    float& at(int i, int j) const {
        return heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(size) + static_cast<std::size_t>(i)];
    }
};

// The largest side of a micro-grid.
inline constexpr int micro_grid_side = 257;

// The size of the micro-grid of a cell that extends so many pixels on screen: the largest 2^k + 1 (k >= 1) within it.
constexpr int micro_grid_size(int extent) {
    int size = 3;
    while ((size - 1) * 2 + 1 <= extent) size = (size - 1) * 2 + 1;
    return size;
}

// As many triangles as a micro-grid of `size` has, two for each of its (size - 1)^2 micro-cells, whether or not they
// are drawn.
constexpr std::uint32_t micro_triangles(int size) {
    return 2 * static_cast<std::uint32_t>(size - 1) * static_cast<std::uint32_t>(size - 1);
}

// Zero at the corners, then each block's centre displaced from the mean of its corners by a random part of the
// amplitude, which shrinks with the block, and the midpoints of its edges the mean of their ends. The draws are the
// rendering's own, and come in the order of the blocks.
void displace_micro_grid(const micro_heights& grid, float amplitude, scanline_random& random);
void displace_midpoints(const micro_heights& grid, int column, int row, int full_size, int block_size, float amplitude,
                        scanline_random& random);
// Moves `random` on past the draws that displacing a micro-grid of `size` makes: two for each block, and a third
// where the first comes out below 0.15, whatever the heights.
void skip_displacement_draws(scanline_random& random, int size);

// Where the draws of a micro-grid's four quarters start, after those of its centre.
using quarter_draws = std::array<scanline_random, 4>;
// The same, noting those, for a size of 5 or more.
void skip_displacement_draws(scanline_random& random, int size, quarter_draws& quarters);

// The heights of displace_micro_grid a quarter at a time, so that the quarters can be made at the same time: first the
// corners, the centre and the lines between the quarters, whose points are the means of their ends whichever quarter
// sets them, so that no two quarters write a point; then each quarter, (0, 0), (m, 0), (0, m) and (m, m), from its own
// draws. For a size of 5 or more.
void displace_micro_grid_middle(const micro_heights& grid, float amplitude, scanline_random random);
void displace_micro_grid_quarter(const micro_heights& grid, int quarter, float amplitude, scanline_random random);

// A cell whose draws made it a micro-grid, waiting for its heights and triangles: the generator as its displacement
// starts drawing, and its bumps' amplitude.
struct bumpy_cell {
    int column = 0;
    int row = 0;       // of the heightfield
    int band_row = 0;  // of its band
    int size = 3;
    float amplitude = 0;
    scanline_random random;
    quarter_draws quarters;        // for a size of 5 or more
    std::size_t first_height = 0;  // among the band's
    std::uint32_t first_triangle = 0;
};

// Where the triangles of a band's bumpy cells go, each at its own place.
struct micro_triangle_slots {
    // A slot's triangle lies partly behind the eye, or was not made: its micro-cell was not in depth, or the target
    // would neither draw nor count it.
    enum : std::uint8_t { behind = 0, in_front = 1, none = 2 };

    std::span<std::array<scanline_vertex, 3>> corners;
    std::span<std::uint8_t> sight;
    std::span<scanline_columns> reaches;
};

// What a core needs while it works out some rows of a micro-grid: the points of those rows and of the row below them.
class micro_rows {
public:
    // What the projection of a point says.
    enum : std::uint8_t { in_depth = 1, in_front = 2 };

    explicit micro_rows(int rows);

    int rows() const { return rows_; }
    quorin::FVector& point(int i, int j) { return points_[index(i, j)]; }
    double& elevation(int i, int j) { return elevations_[index(i, j)]; }  // of the ground below the point
    quorin::int_point& pixel(int i, int j) { return pixels_[index(i, j)]; }
    std::uint8_t& sight(int i, int j) { return sights_[index(i, j)]; }
    float& distance(int i, int j) { return distances_[index(i, j)]; }

private:
    std::size_t index(int i, int j) const {
        return static_cast<std::size_t>(j) * micro_grid_side + static_cast<std::size_t>(i);
    }

    int rows_;
    std::vector<quorin::FVector> points_;
    std::vector<double> elevations_;
    std::vector<quorin::int_point> pixels_;
    std::vector<std::uint8_t> sights_;
    std::vector<float> distances_;
};

}  // namespace mesaform
