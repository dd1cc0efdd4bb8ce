#include "render/raytracer/hf_march.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/geometry/ray.h"
#include "foundation/system/processors.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"

namespace mesaform {
namespace {

using quorin::DVector;
using quorin::float_range;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr float infinity_f = std::numeric_limits<float>::infinity();

float_range unite(float_range a, float_range b) {
    return {std::min(a.min, b.min), std::max(a.max, b.max)};
}

bool overlaps(double low, double high, float_range range) {
    return high >= range.min && low <= range.max;
}

// Whether a ray whose elevation over a cell lies in [low, high] can meet the cell's surface.
bool reaches(const quorin::cell_elevations& c, double low, double high) {
    return !(high < std::min({c.top_left, c.top_right, c.bottom_left, c.bottom_right}) ||
             low > std::max({c.top_left, c.top_right, c.bottom_left, c.bottom_right}));
}

int truncated(double value) {
    return static_cast<int>(value);
}

// How far beyond the span a triangle's distance may fall and still count: the box leaves an end short of its face by
// up to its own slack, and the two distances are worked out by different sums. No more, so that ground below a box
// raised to the water does not count.
double span_slack(const ray_span& span) {
    return quorin::fbox::end_slack + 1e-12 * std::fabs(span.t_far);
}

// A cell's two triangles share the diagonal from its top-right to its bottom-left corner. The first has its right
// angle at the top-left corner, the second at the bottom-right one.
struct cell_triangles {
    DVector first_normal;
    DVector first_corner;
    DVector second_normal;
    DVector second_corner;
};

[[gnu::always_inline]] inline cell_triangles triangles_of(int column, int row, const quorin::cell_elevations& c) {
    const double e00 = c.top_left;
    const double e10 = c.top_right;
    const double e01 = c.bottom_left;
    const double e11 = c.bottom_right;
    return {{e00 - e10, 1, e00 - e01},
            {double(column), e00, double(row)},
            {e01 - e11, 1, e10 - e11},
            {column + 1.0, e11, row + 1.0}};
}

}  // namespace

std::optional<surface_plane> surface_under(const quorin::heightfield& grid, double x, double z) {
    const int w = grid.width();
    const int b = grid.breadth();
    if (w < 2 || b < 2 || !(x >= 0 && x <= w - 1 && z >= 0 && z <= b - 1)) return std::nullopt;
    const int column = std::min(truncated(x), w - 2);
    const int row = std::min(truncated(z), b - 2);
    const cell_triangles triangles = triangles_of(column, row, grid.cell_corners(column, row));
    const bool first = (x - column) + (z - row) <= 1;
    const DVector& normal = first ? triangles.first_normal : triangles.second_normal;
    const DVector& corner = first ? triangles.first_corner : triangles.second_corner;
    // Where normal . (p - corner) = 0.
    return surface_plane{corner.y - normal.x * (x - corner.x) - normal.z * (z - corner.z), normal};
}

// ---- The pyramid ----

elevation_pyramid::elevation_pyramid(const quorin::heightfield& grid) {
    const int cells_across = std::max(grid.width() - 1, 0);
    const int cells_down = std::max(grid.breadth() - 1, 0);
    for (int level = 0; level < levels; ++level) {
        const int s = side(level);
        counts_[level] = {(cells_across + s - 1) / s, (cells_down + s - 1) / s};
        ranges_[level].resize(static_cast<std::size_t>(counts_[level].x) * counts_[level].y);
    }
    if (ranges_[0].empty()) return;

    // A square includes the posts on its right and lower edges, which its last cells reach. As in the heightfield's
    // own ranges, a post that is no number widens nothing: the cells beside it may still be met.
    const count finest = counts_[0];
    quorin::for_each_row(
        quorin::int_rect::of_size(1, finest.y), nullptr,
        [&](int j) {
            const int last_row = std::min((j + 1) * finest_side, grid.breadth() - 1);
            for (int i = 0; i < finest.x; ++i) {
                const int first_column = i * finest_side;
                const int last_column = std::min(first_column + finest_side, grid.width() - 1);
                float low = infinity_f;
                float high = -infinity_f;
                for (int z = j * finest_side; z <= last_row; ++z) {
                    for (const float e : grid.row(z).subspan(first_column, last_column - first_column + 1)) {
                        low = std::min(low, e);
                        high = std::max(high, e);
                    }
                }
                ranges_[0][static_cast<std::size_t>(j) * finest.x + i] = {low, high};
            }
        },
        finest.x * (finest_side + 1) * (finest_side + 1));

    for (int level = 1; level < levels; ++level) {
        const count below = counts_[level - 1];
        for (int j = 0; j < counts_[level].y; ++j) {
            for (int i = 0; i < counts_[level].x; ++i) {
                float_range united = range(level - 1, i * branching, j * branching);
                for (int jj = j * branching; jj < std::min((j + 1) * branching, below.y); ++jj) {
                    for (int ii = i * branching; ii < std::min((i + 1) * branching, below.x); ++ii) {
                        united = unite(united, range(level - 1, ii, jj));
                    }
                }
                ranges_[level][static_cast<std::size_t>(j) * counts_[level].x + i] = united;
            }
        }
    }
}

// ---- The march ----

hf_march::hf_march(const quorin::heightfield& grid, const elevation_pyramid* pyramid, float lowest, float highest)
    : grid_(grid),
      pyramid_(pyramid),
      width_(grid.width()),
      breadth_(grid.breadth()),
      lowest_(lowest),
      highest_(highest) {
    if (!pyramid_) return;
    // Squares that span most of the grid's elevations keep few rays out and only add steps. The walk starts at the
    // finest level with no more than a few squares along either side, which a ray crosses in a few dozen steps.
    constexpr int most_squares = 16;
    top_level_ = elevation_pyramid::levels - 1;
    while (top_level_ > 0 && pyramid_->across(top_level_ - 1) <= most_squares &&
           pyramid_->down(top_level_ - 1) <= most_squares) {
        --top_level_;
    }
    for (int level = 0; level < elevation_pyramid::levels; ++level) {
        level_view& view = levels_[level];
        view.ranges = pyramid_->ranges(level);
        view.across = static_cast<std::size_t>(pyramid_->across(level));
        view.last_finer_i = level == 0 ? width_ - 2 : pyramid_->across(level - 1) - 1;
        view.last_finer_j = level == 0 ? breadth_ - 2 : pyramid_->down(level - 1) - 1;
    }
}

std::optional<march_hit> hf_march::march(const grid_ray& ray, const ray_span& span, const DVector& entry) const {
    if (width_ < 2 || breadth_ < 2) return std::nullopt;
    const DVector& d = ray.direction;
    if (std::fabs(d.x) < tolerance && std::fabs(d.z) < tolerance) {
        const double end = d.y >= 0 ? highest_ : lowest_;
        return test_cell(truncated(entry.x), truncated(entry.z), ray, span, std::min(entry.y, end),
                         std::max(entry.y, end));
    }
    if (!pyramid_) {
        return march_within(ray, span, entry, 0, 0, width_ - 1, breadth_ - 1, lowest_ - tolerance);
    }
#if defined(__x86_64__)
    if (quorin::has_wide_vectors()) return walk_pyramid_in_wide_registers(ray, span);
#endif
    return walk_pyramid(ray, span);
}

std::optional<march_hit> hf_march::march_within(const grid_ray& ray, const ray_span& span, DVector e, int left, int top,
                                                int right, int bottom, double lowest) const {
    const DVector& d = ray.direction;
    const auto pull_in = [](double& coordinate, int low, int high) {
        if (coordinate < low) {
            if (coordinate < low - 0.001) return false;
            coordinate = low;
        } else if (coordinate > high + 1 - tolerance) {
            if (coordinate > high + 1 + tolerance) return false;
            coordinate = high + 1 - tolerance;
        }
        return true;
    };
    if (!pull_in(e.x, left, right) || !pull_in(e.z, top, bottom)) return std::nullopt;

    int cell[2] = {truncated(e.x), truncated(e.z)};
    const double fraction[2] = {e.x - std::floor(e.x), e.z - std::floor(e.z)};
    const int step[2] = {d.x >= 0 ? 1 : -1, d.z >= 0 ? 1 : -1};
    const double along[2] = {d.x, d.z};
    const int low_bound[2] = {left, top};
    const int high_bound[2] = {right, bottom};

    const int major = std::fabs(d.x) >= std::fabs(d.z) ? 0 : 1;
    const int minor = 1 - major;
    const double slope = std::fabs(along[minor] / along[major]);
    const double g = step[major] > 0 ? 1 - fraction[major] : fraction[major];
    double err = step[minor] > 0 ? slope * g + fraction[minor] - 1 : -(fraction[minor] - slope * g);
    const double k = d.y / std::fabs(along[major]);
    double l = e.y - (1 - g) * k;
    double u = l + k;

    const auto inside = [&](int axis) { return cell[axis] >= low_bound[axis] && cell[axis] <= high_bound[axis]; };
    do {
        const double low = std::min(l, u);
        const double high = std::max(l, u);
        if (auto hit = test_cell(cell[0], cell[1], ray, span, low, high)) return hit;
        if (err > tolerance) {
            cell[minor] += step[minor];
            if (!inside(minor)) return std::nullopt;
            if (auto hit = test_cell(cell[0], cell[1], ray, span, low, high)) return hit;
            err -= 1;
        } else if (err > -tolerance) {
            cell[minor] += step[minor];
            err -= 1;
        }
        cell[major] += step[major];
        err += slope;
        l = u;
        u += k;
    } while (l >= lowest && inside(0) && inside(1));
    return std::nullopt;
}

std::optional<march_hit> hf_march::test_cell(int column, int row, const grid_ray& ray, const ray_span& span, double low,
                                             double high) const {
    if (column < 0 || row < 0 || column >= width_ - 1 || row >= breadth_ - 1) return std::nullopt;
    const quorin::cell_elevations c = grid_.cell_corners(column, row);
    if (!reaches(c, low, high)) return std::nullopt;
    // On a flat grid the box has no depth, and the plane's distance must not fall out of it by a rounding.
    return meet_triangles(column, row, c, ray, span, span_slack(span), low, high);
}

// Inlined into the walk, where a call would save and restore every register that the walk keeps.
[[gnu::always_inline]] inline std::optional<march_hit> hf_march::meet_triangles(int column, int row,
                                                                                const quorin::cell_elevations& c,
                                                                                const grid_ray& ray,
                                                                                const ray_span& span, double slack,
                                                                                double low, double high) const {
    const double e00 = c.top_left;
    const double e10 = c.top_right;
    const double e01 = c.bottom_left;
    const double e11 = c.bottom_right;
    const cell_triangles triangles = triangles_of(column, row, c);
    const DVector& o = ray.origin;
    const DVector& d = ray.direction;

    // Both triangles are worked out and the nearer hit chosen without a branch on either, since which of them a ray
    // meets is as good as random. What is not met is only left out of the choice.
    struct meeting {
        bool met;
        double t;
        double u;
        double v;
    };
    const auto meet_plane = [&](bool reached, const DVector& normal, const DVector& corner) {
        const double den = dot(normal, d);
        const double along = dot(normal, corner - o) / den;  // of no use where den is 0, and then not met
        // Nothing below a least distance: a ray from a point on the surface would meet its own cell there.
        const bool within = (along >= span.t_near - (span.near_is_least ? 0 : slack)) & (along <= span.t_far + slack);
        const double t = std::clamp(along, span.t_near, span.t_far);
        const bool met = reached & (den != 0) & within;
        return meeting{met, t, o.x + t * d.x - column, o.z + t * d.z - row};
    };
    const double first_low = std::min({e00, e10, e01});
    const double first_high = std::max({e00, e10, e01});
    const double second_low = std::min({e11, e01, e10});
    const double second_high = std::max({e11, e01, e10});
    const bool reaches_first = (high >= first_low) & (low <= first_high);
    const bool reaches_second = (high >= second_low) & (low <= second_high);
    meeting first = meet_plane(reaches_first, triangles.first_normal, triangles.first_corner);
    first.met &= (first.u >= -tolerance) & (first.v >= -tolerance) & (first.u + first.v <= 1 + tolerance);
    meeting second = meet_plane(reaches_second, triangles.second_normal, triangles.second_corner);
    second.met &= (second.u <= 1 + tolerance) & (second.v <= 1 + tolerance) & (second.u + second.v >= 1 - tolerance);

    if (!(first.met | second.met)) return std::nullopt;
    const meeting& nearer = second.met && (!first.met || !(first.t <= second.t)) ? second : first;
    // A hit that the tolerances let in just beyond the cell's left or upper edge takes its normal where it lies.
    return march_hit{nearer.t, {column + std::min(nearer.u, 0.9999), row + std::min(nearer.v, 0.9999)}};
}

// ---- The walk through the pyramid ----

// What the walk needs of a ray at every level, worked out once.
struct hf_march::ray_walk {
    const grid_ray& ray;
    const ray_span& span;
    DVector o;  // copies of the ray's origin and direction, read at every step
    DVector d;
    double inverse_x;  // infinite along an axis that the ray does not move on
    double inverse_z;
    double widening;  // of each stretch, so that rounding at the edges of a square loses no hit
    double slack;     // by which a distance may fall outside the span
    int step_i;
    int step_j;
    int ahead_i;  // 1 where the next boundary along the axis is a square's far side, else 0
    int ahead_j;
    const float* posts;
    std::size_t columns;
    // From one boundary to the next, for cells (at 0) and for the squares of each level (at level + 1).
    double delta_i[elevation_pyramid::levels + 1];
    double delta_j[elevation_pyramid::levels + 1];
};

namespace {

template <int level>
constexpr double square_side() {
    if constexpr (level < 0) {
        return 1;
    } else {
        return elevation_pyramid::side(level);
    }
}

template <int level>
void set_deltas(double* delta_i, double* delta_j, double inverse_x, double inverse_z) {
    if constexpr (level >= -1) {
        delta_i[level + 1] = square_side<level>() * std::fabs(inverse_x);
        delta_j[level + 1] = square_side<level>() * std::fabs(inverse_z);
        set_deltas<level - 1>(delta_i, delta_j, inverse_x, inverse_z);
    }
}

}  // namespace

std::optional<march_hit> hf_march::walk_pyramid(const grid_ray& ray, const ray_span& span) const {
    const DVector& d = ray.direction;
    const int step_i = d.x > 0 ? 1 : -1;
    const int step_j = d.z > 0 ? 1 : -1;
    ray_walk along{ray,
                   span,
                   ray.origin,
                   d,
                   d.x == 0 ? infinity : 1 / d.x,
                   d.z == 0 ? infinity : 1 / d.z,
                   0.001 / std::max(std::fabs(d.x), std::fabs(d.z)),
                   span_slack(span),
                   step_i,
                   step_j,
                   step_i > 0 ? 1 : 0,
                   step_j > 0 ? 1 : 0,
                   grid_.elevations().data(),
                   static_cast<std::size_t>(width_),
                   {},
                   {}};
    set_deltas<elevation_pyramid::levels - 1>(along.delta_i, along.delta_j, along.inverse_x, along.inverse_z);
    march_hit hit;
    const auto walk_from = [&]<int top>() {
        return walk_level<top>(along, 0, 0, pyramid_->across(top) - 1, pyramid_->down(top) - 1, span.t_near, span.t_far,
                               hit);
    };
    static_assert(elevation_pyramid::levels == 4);
    bool found = false;
    switch (top_level_) {
        case 0: found = walk_from.template operator()<0>(); break;
        case 1: found = walk_from.template operator()<1>(); break;
        case 2: found = walk_from.template operator()<2>(); break;
        default: found = walk_from.template operator()<3>(); break;
    }
    if (!found) return std::nullopt;
    return hit;
}

#if defined(__x86_64__)
// The same steps in the newer encoding of the same instructions, which needs fewer copies between registers. The
// arithmetic is that of the plain walk, so the hits keep their bits.
std::optional<march_hit> hf_march::walk_pyramid_in_wide_registers(const grid_ray& ray, const ray_span& span) const {
    return walk_pyramid(ray, span);
}
#endif

// Visits the squares of a level (cells below level 0) in the order in which the ray crosses them between t0 and t1,
// and goes down into a square only where the ray's elevation over it meets the square's range.
template <int level>
bool hf_march::walk_level(const ray_walk& along, int left, int top, int right, int bottom, double t0, double t1,
                          march_hit& hit) const {
    // A power of two, so that multiplying by its inverse divides exactly.
    constexpr double side = square_side<level>();
    constexpr double per_side = 1 / side;
    const DVector& o = along.o;
    const DVector& d = along.d;

    // Bounds are never negative, so truncating gives what the floor would once clamped.
    int i = std::clamp(truncated((o.x + d.x * t0) * per_side), left, right);
    int j = std::clamp(truncated((o.z + d.z * t0) * per_side), top, bottom);
    const int step_i = along.step_i;
    const int step_j = along.step_j;
    double next_i = d.x == 0 ? infinity : ((i + along.ahead_i) * side - o.x) * along.inverse_x;
    double next_j = d.z == 0 ? infinity : ((j + along.ahead_j) * side - o.z) * along.inverse_z;
    const double delta_i = along.delta_i[level + 1];
    const double delta_j = along.delta_j[level + 1];

    [[maybe_unused]] const level_view* view = nullptr;
    if constexpr (level >= 0) view = &levels_[level];

    double t = t0;
    for (;;) {
        const double t_exit = std::min(std::min(next_i, next_j), t1);
        const double y0 = o.y + (t - along.widening) * d.y;
        const double y1 = o.y + (t_exit + along.widening) * d.y;
        const double low = std::min(y0, y1) - tolerance;
        const double high = std::max(y0, y1) + tolerance;
        if constexpr (level < 0) {
            // Level 0 keeps its cells out of the last column and row.
            const float* const corner = along.posts + static_cast<std::size_t>(j) * along.columns + i;
            const quorin::cell_elevations c{corner[0], corner[1], corner[along.columns], corner[along.columns + 1]};
            if (reaches(c, low, high)) {
                if (auto met = meet_triangles(i, j, c, along.ray, along.span, along.slack, low, high)) {
                    hit = *met;
                    return true;
                }
            }
        } else if (overlaps(low, high, view->ranges[static_cast<std::size_t>(j) * view->across + i])) {
            constexpr int b = elevation_pyramid::branching;
            if (walk_level<level - 1>(along, i * b, j * b, std::min(i * b + b - 1, view->last_finer_i),
                                      std::min(j * b + b - 1, view->last_finer_j), t, t_exit, hit)) {
                return true;
            }
        }
        if (t_exit >= t1) return false;
        if (next_i < next_j) {
            i += step_i;
            t = next_i;
            next_i += delta_i;
            if (i < left || i > right) return false;
        } else {
            j += step_j;
            t = next_j;
            next_j += delta_j;
            if (j < top || j > bottom) return false;
        }
    }
}

}  // namespace mesaform
