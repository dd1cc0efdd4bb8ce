// Where a line of sight meets the terrain.
//
// The ray is clipped to the bounding box, then followed from slab to slab, and from cell to cell in the slabs whose
// elevations it can reach. Only in a cell whose corners it can reach are the two triangles tested.
#include "heightfield/surface/ray_casting.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "foundation/numbers/to_int.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/hf_ray_box.h"

namespace quorin {
namespace {

constexpr int slab_side = slab_ranges::slab_side;

// Triangles and elevation ranges are this much larger than they are, so that no ray slips between two of them.
constexpr double overlap = 0.0001;

// The highest and the lowest post lie in the faces of the box, where rounding could put them just outside it.
constexpr double box_slack = 1e-6;

constexpr double never = std::numeric_limits<double>::infinity();

// The ray's parameter at a hit.
using hit = std::optional<double>;

// The way of a ray through a line of squares, along one axis.
struct axis_walk {
    double origin;
    double direction;
    int side;
    int first;
    int last;
    int square = 0;
    double t_exit = never;

    void start_at(double t) {
        square = std::clamp(to_int((origin + t * direction) / side), first, last);
        find_exit();
    }

    // False when there is no further square.
    bool step() {
        square += direction < 0 ? -1 : 1;
        find_exit();
        return square >= first && square <= last;
    }

    void find_exit() {
        if (direction != 0) t_exit = ((direction < 0 ? square : square + 1.0) * side - origin) / direction;
    }
};

// Works in the grid's frame, where x is the column and z the row. The parameter of a point is the same in both frames.
class ray_caster {
public:
    ray_caster(const heightfield& grid, const hf_ray_box& bounds, const fray& ray, ray_interval inside)
        : grid_(grid),
          cells_(int_rect::of_size(grid.width() - 1, grid.breadth() - 1)),
          origin_{double{ray.origin.x} + bounds.half_width(), ray.origin.y,
                  bounds.half_breadth() - double{ray.origin.z}},
          direction_{ray.direction.x, ray.direction.y, -ray.direction.z},
          inside_{std::max(0.0, inside.t_near - box_slack), inside.t_far + box_slack} {}

    hit nearest_hit() const {
        if (!grid_.has_elevations() || !cells_.has_cells()) return std::nullopt;
        if (grid_.slabs().size() == 1) return hit_among_cells(cells_, inside_);

        const int_rect slabs{0, 0, cells_.right / slab_side, cells_.bottom / slab_side};
        return walk(slabs, slab_side, inside_, [this](int across, int down, ray_interval stretch) -> hit {
            if (!reaches(stretch, range_of_slab_cells(across, down))) return std::nullopt;
            return hit_among_cells(grid_.slab_rect(across, down).intersected(cells_), stretch);
        });
    }

private:
    // Visits the squares under a stretch of the ray in order, until one gives a hit.
    template <class Visit>
    hit walk(const int_rect& squares, int side, ray_interval stretch, Visit visit) const {
        axis_walk across{origin_.x, direction_.x, side, squares.left, squares.right};
        axis_walk down{origin_.z, direction_.z, side, squares.top, squares.bottom};
        across.start_at(stretch.t_near);
        down.start_at(stretch.t_near);

        for (double t_entry = stretch.t_near;;) {
            const bool leaves_sideways = across.t_exit <= down.t_exit;
            const double t_exit = std::max(t_entry, leaves_sideways ? across.t_exit : down.t_exit);
            if (const hit found = visit(across.square, down.square, {t_entry, std::min(t_exit, stretch.t_far)})) {
                return found;
            }
            if (!(t_exit < stretch.t_far) || !(leaves_sideways ? across.step() : down.step())) return std::nullopt;
            t_entry = t_exit;
        }
    }

    bool reaches(ray_interval stretch, float_range elevations) const {
        const double y_entry = origin_.y + stretch.t_near * direction_.y;
        const double y_exit = origin_.y + stretch.t_far * direction_.y;
        return std::min(y_entry, y_exit) <= elevations.max + overlap &&
               std::max(y_entry, y_exit) >= elevations.min - overlap;
    }

    // A slab's last cells have corners in the slabs to its right and below it.
    float_range range_of_slab_cells(int across, int down) const {
        const int right = std::min(across + 1, grid_.slab_counts().width - 1);
        const int below = std::min(down + 1, grid_.slab_counts().height - 1);
        float_range range = grid_.slab_range(across, down);
        range.include(grid_.slab_range(right, down));
        range.include(grid_.slab_range(across, below));
        range.include(grid_.slab_range(right, below));
        return range;
    }

    hit hit_among_cells(const int_rect& cells, ray_interval stretch) const {
        return walk(cells, 1, stretch, [this](int column, int row, ray_interval over_cell) -> hit {
            const cell_elevations corners = grid_.cell_corners(column, row);
            float_range range{corners.top_left, corners.top_left};
            for (const float corner : {corners.top_right, corners.bottom_left, corners.bottom_right}) {
                range.include(corner);
            }
            return reaches(over_cell, range) ? hit_in_cell(column, row, corners) : std::nullopt;
        });
    }

    // The diagonal runs from the top right corner to the bottom left one.
    hit hit_in_cell(int column, int row, const cell_elevations& corners) const {
        const DVector top_left{column + 0.0, corners.top_left, row + 0.0};
        const DVector bottom_right{column + 1.0, corners.bottom_right, row + 1.0};
        const hit upper = hit_in_triangle(top_left, 1, corners.top_right, corners.bottom_left);
        const hit lower = hit_in_triangle(bottom_right, -1, corners.bottom_left, corners.top_right);
        return lower && (!upper || *lower < *upper) ? lower : upper;
    }

    // The triangle has its right angle at `corner`. Its other posts lie one `step` away, along x and along z.
    hit hit_in_triangle(const DVector& corner, double step, double y_along_x, double y_along_z) const {
        const DVector normal{(corner.y - y_along_x) * step, 1, (corner.y - y_along_z) * step};
        const double approach = dot(normal, direction_);
        if (approach == 0) return std::nullopt;

        const double t = dot(normal, corner - origin_) / approach;
        if (!(t >= inside_.t_near && t <= inside_.t_far)) return std::nullopt;

        const DVector offset = (origin_ + t * direction_ - corner) * step;
        const bool within = offset.x >= -overlap && offset.z >= -overlap && offset.x + offset.z <= 1 + overlap;
        return within ? hit(t) : std::nullopt;
    }

    const heightfield& grid_;
    int_rect cells_;
    DVector origin_;
    DVector direction_;
    ray_interval inside_;
};

}  // namespace

hf_ray_box get_bounding_box(const heightfield& grid) {
    const float half_width = static_cast<float>(grid.width() - 1) / 2;
    const float half_breadth = static_cast<float>(grid.breadth() - 1) / 2;
    return {{{-half_width, grid.range().min, -half_breadth}, {half_width, grid.range().max, half_breadth}}};
}

std::optional<FVector> intersect_ray(const heightfield& grid, const hf_ray_box& bounds, const fray& ray) {
    const std::optional<ray_interval> inside = bounds.box.intersect_ray(ray);
    if (!inside) return std::nullopt;
    const hit t = ray_caster(grid, bounds, ray, *inside).nearest_hit();
    if (!t) return std::nullopt;
    return (ray.origin.as<double>() + *t * ray.direction.as<double>()).as<float>();
}

std::optional<FVector> cast_ray(const heightfield& grid, const fray& ray) {
    return intersect_ray(grid, get_bounding_box(grid), ray);
}

std::optional<FVector> intersect_level_plane(const heightfield& grid, const fray& ray, float level) {
    constexpr float footprints = 10;
    const hf_ray_box bounds = get_bounding_box(grid);
    const float x = bounds.half_width() * footprints;
    const float z = bounds.half_breadth() * footprints;
    const std::array<FVector, 4> strip{{{-x, level, z}, {x, level, z}, {-x, level, -z}, {x, level, -z}}};

    std::optional<triangle_hit> found = ray.intersect_triangle(std::span(strip).first<3>());
    if (!found) found = ray.intersect_triangle(std::span(strip).last<3>());
    return found ? std::optional(ray.point_at(found->t)) : std::nullopt;
}

}  // namespace quorin
