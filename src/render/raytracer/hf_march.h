// Where a ray first meets the surface of a heightfield. Each cell is split into two triangles along the diagonal from
// its top-right to its bottom-left corner, and the ray is walked cell by cell in grid coordinates: x is the column, z
// the row and y the elevation. All of it is in double precision.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "foundation/geometry/vector.h"
#include "heightfield/float_range.h"

namespace quorin {
class heightfield;
struct cell_elevations;
}  // namespace quorin

namespace mesaform {

struct grid_ray {
    quorin::DVector origin;
    quorin::DVector direction;

    quorin::DVector point_at(double t) const { return origin + direction * t; }
};

// The stretch of the ray that lies in the heightfield's box; a hit outside it does not count.
struct ray_span {
    double t_near = 0;
    double t_far = 0;
    // Where the box would begin the span nearer than a hit may lie, t_near is that least distance instead. The march
    // lets nothing in below it, since a hit that the caller then drops would end the march with nothing found.
    bool near_is_least = false;
};

struct march_hit {
    double t = 0;
    quorin::DPoint at;  // the grid position whose normal the hit takes
};

// The plane of the triangle that a grid position lies on, the cells split as the march splits them: its elevation at
// that position and its upward normal, whose y is 1.
struct surface_plane {
    double elevation = 0;
    quorin::DVector normal;
};

// None off the grid, and on a grid without cells.
std::optional<surface_plane> surface_under(const quorin::heightfield& grid, double x, double z);

// The lowest and highest elevation over squares of 4, 16, 64 and 256 cells a side, each with the posts on all four
// of its edges. A ray skips every square that it passes above or below.
class elevation_pyramid {
public:
    static constexpr int levels = 4;
    static constexpr int branching = 4;  // squares a side in the square of the next level
    static constexpr int finest_side = 4;

    explicit elevation_pyramid(const quorin::heightfield& grid);

    static constexpr int side(int level) { return finest_side << (2 * level); }  // in cells
    int across(int level) const { return counts_[level].x; }
    int down(int level) const { return counts_[level].y; }
    quorin::float_range range(int level, int i, int j) const {
        return ranges_[level][static_cast<std::size_t>(j) * counts_[level].x + i];
    }
    const quorin::float_range* ranges(int level) const { return ranges_[level].data(); }  // row after row

private:
    struct count {
        int x = 0;
        int y = 0;
    };
    count counts_[levels];
    std::vector<quorin::float_range> ranges_[levels];
};

class hf_march {
public:
    static constexpr double tolerance = 0.0001;

    // The pyramid may be null for a grid of at most 128 x 128 posts, which is marched cell by cell. The ray stops once
    // it is below the lowest or above the highest elevation of the box.
    hf_march(const quorin::heightfield& grid, const elevation_pyramid* pyramid, float lowest, float highest);

    static constexpr int plain_march_side = 128;  // posts, up to which no pyramid is needed

    // From the point where the ray enters the box. Cells in the last column or row have no far corners, and are missed.
    std::optional<march_hit> march(const grid_ray& ray, const ray_span& span, const quorin::DVector& entry) const;

    // Cells in the bounds (inclusive) from the entry, while the ray's elevation stays at `lowest` or above.
    std::optional<march_hit> march_within(const grid_ray& ray, const ray_span& span, quorin::DVector entry, int left,
                                          int top, int right, int bottom, double lowest) const;

    // The two triangles of a cell, for a ray whose elevation over the cell lies in [low, high].
    std::optional<march_hit> test_cell(int column, int row, const grid_ray& ray, const ray_span& span, double low,
                                       double high) const;

    float lowest() const { return lowest_; }
    float highest() const { return highest_; }

private:
    struct ray_walk;

    std::optional<march_hit> walk_pyramid(const grid_ray& ray, const ray_span& span) const;
#if defined(__x86_64__)
    [[gnu::target("avx2"), gnu::flatten]] std::optional<march_hit> walk_pyramid_in_wide_registers(
        const grid_ray& ray, const ray_span& span) const;
#endif
    // True with the hit, which is written nowhere else.
    template <int level>
    bool walk_level(const ray_walk& along, int left, int top, int right, int bottom, double t0, double t1,
                    march_hit& hit) const;

    // The triangles of a cell whose corners are known, for a ray that reaches their elevations; `slack` is how far
    // beyond the span a distance may fall by rounding.
    std::optional<march_hit> meet_triangles(int column, int row, const quorin::cell_elevations& corners,
                                            const grid_ray& ray, const ray_span& span, double slack, double low,
                                            double high) const;

    const quorin::heightfield& grid_;
    const elevation_pyramid* pyramid_;
    // Of each level of the pyramid, read at every step of the walk: its ranges, its squares across, and the last
    // square or cell of the level below along each axis.
    struct level_view {
        const quorin::float_range* ranges = nullptr;
        std::size_t across = 0;
        int last_finer_i = 0;
        int last_finer_j = 0;
    };
    level_view levels_[elevation_pyramid::levels];
    int top_level_ = elevation_pyramid::levels - 1;  // where the walk starts
    int width_;
    int breadth_;
    float lowest_;
    float highest_;
};

}  // namespace mesaform
