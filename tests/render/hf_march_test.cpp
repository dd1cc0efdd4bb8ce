#include "render/raytracer/hf_march.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>

#include "foundation/system/processors.h"
#include "heightfield/heightfield.h"
#include "support/grids.h"

namespace {

using mesaform::elevation_pyramid;
using mesaform::grid_ray;
using mesaform::hf_march;
using mesaform::march_hit;
using mesaform::ray_span;
using quorin::DVector;

// Where the ray meets the grid's box, as the raytracer asks.
std::optional<ray_span> box_span(const quorin::heightfield& grid, const grid_ray& ray) {
    double t0 = 0;
    double t1 = 1e10;
    const double low[3] = {0, grid.current_min(), 0};
    const double high[3] = {grid.width() - 1.0, grid.current_max(), grid.breadth() - 1.0};
    const double origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const double along[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (along[axis] == 0) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
            continue;
        }
        double a = (low[axis] - origin[axis]) / along[axis];
        double b = (high[axis] - origin[axis]) / along[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) return std::nullopt;
    if (t0 < 0.0001) return ray_span{0.0001, t1, true};
    return ray_span{t0, t1};
}

DVector entry_of(const quorin::heightfield& grid, const grid_ray& ray, const ray_span& span) {
    DVector entry = ray.point_at(span.t_near);
    if (entry.x >= grid.width() - 1) entry.x = grid.width() - 1 - 0.001;
    if (entry.z >= grid.breadth() - 1) entry.z = grid.breadth() - 1 - 0.001;
    return entry;
}

// The walk as its loops were first written: blocks of 128 x 128 cells by their ranges, then cell by cell. A block's
// range takes in the posts on its far edges.
std::optional<march_hit> block_walk(const quorin::heightfield& grid, const hf_march& march, const grid_ray& ray,
                                    const ray_span& span, DVector e) {
    constexpr int block = 128;
    const int w = grid.width();
    const int b = grid.breadth();
    const DVector& o = ray.origin;
    const DVector& d = ray.direction;
    int column = static_cast<int>(e.x / block);
    int row = static_cast<int>(e.z / block);
    const int sx = d.x >= 0 ? 1 : -1;
    const int sz = d.z >= 0 ? 1 : -1;
    double y = e.y;
    for (;;) {
        if (e.x / block == column && sx < 0) {
            if (--column < 0) return std::nullopt;
        }
        if (e.z / block == row && sz < 0) {
            if (--row < 0) return std::nullopt;
        }
        const int xlo = std::min(column * block, w - 1);
        const int xhi = std::min(xlo + block - 1, w - 1);
        const int zlo = std::min(row * block, b - 1);
        const int zhi = std::min(zlo + block - 1, b - 1);
        double tx = sx < 0 ? (xlo - o.x) / d.x : (xhi + 1 - o.x) / d.x;
        if (std::fabs(d.x) < 0.0001) tx = 2e10;
        double tz = sz < 0 ? (zlo - o.z) / d.z : (zhi + 1 - o.z) / d.z;
        if (std::fabs(d.z) < 0.0001) tz = 2e10;
        const double m = std::max(std::fabs(d.x), std::fabs(d.z));
        const double tol = 0.0001 / m;
        int next_column = column;
        int next_row = row;
        double exit = 0;
        if (tz - tol > tx && tx > 0) {
            next_column += sx;
            exit = tx;
        } else {
            next_row += sz;
            if (tx < tz + tol && tx > 0) next_column += sx;
            exit = next_column != column ? tx : tz;
        }
        float low = grid.elevation(xlo, zlo);
        float high = low;
        for (int z = zlo; z <= std::min(zhi + 1, b - 1); ++z) {
            for (int x = xlo; x <= std::min(xhi + 1, w - 1); ++x) {
                low = std::min(low, grid.elevation(x, z));
                high = std::max(high, grid.elevation(x, z));
            }
        }
        const auto ye = static_cast<float>(o.y + exit * d.y);
        if (std::max(y, double{ye}) >= low - 0.0001 && std::min(y, double{ye}) <= high + 0.0001) {
            if (auto hit = march.march_within(ray, span, e, xlo, zlo, xhi, zhi, low - 0.0001)) return hit;
        }
        if (next_column < 0 || next_row < 0 || next_column * block >= w - 1 || next_row * block >= b - 1) {
            return std::nullopt;
        }
        if (ye < grid.current_min() || ye > grid.current_max()) return std::nullopt;
        e = {o.x + exit * d.x, ye, o.z + exit * d.z};
        y = ye;
        column = next_column;
        row = next_row;
    }
}

// Every triangle of the grid, for the nearest hit.
std::optional<double> every_triangle(const quorin::heightfield& grid, const hf_march& march, const grid_ray& ray,
                                     const ray_span& span) {
    std::optional<double> nearest;
    for (int row = 0; row + 1 < grid.breadth(); ++row) {
        for (int column = 0; column + 1 < grid.width(); ++column) {
            if (auto hit = march.test_cell(column, row, ray, span, -1e9, 1e9)) {
                if (!nearest || hit->t < *nearest) nearest = hit->t;
            }
        }
    }
    return nearest;
}

bool same_bits(const march_hit& a, const march_hit& b) {
    return std::memcmp(&a.t, &b.t, sizeof a.t) == 0 && std::memcmp(&a.at, &b.at, sizeof a.at) == 0;
}

grid_ray random_ray(std::mt19937& random, const quorin::heightfield& grid) {
    std::uniform_real_distribution<double> across(-20, grid.width() + 20.0);
    std::uniform_real_distribution<double> height(110, 300);
    std::uniform_real_distribution<double> unit(-1, 1);
    const DVector origin{across(random), height(random), across(random)};
    const DVector target{across(random), unit(random) * 50 + 50, across(random)};
    return {origin, (target - origin).normalized()};
}

class march_on : public ::testing::Test {
protected:
    void use(int width, int breadth, const test::elevation_function& elevation) {
        test::set_posts(grid, width, breadth, elevation);
        if (width > hf_march::plain_march_side || breadth > hf_march::plain_march_side) {
            pyramid.emplace(grid);
        }
        march.emplace(grid, pyramid ? &*pyramid : nullptr, grid.current_min(), grid.current_max());
    }

    std::optional<double> march_t(const grid_ray& ray) const {
        const auto span = box_span(grid, ray);
        if (!span) return std::nullopt;
        const auto hit = march->march(ray, *span, entry_of(grid, ray, *span));
        return hit ? std::optional(hit->t) : std::nullopt;
    }

    quorin::heightfield grid;
    std::optional<elevation_pyramid> pyramid;
    std::optional<hf_march> march;
};

TEST_F(march_on, a_rough_grid_meets_rays_where_the_nearest_triangle_does) {
    for (const int side : {100, 257}) {
        use(side, side, test::rough);
        std::mt19937 random(side);
        int hits = 0;
        for (int i = 0; i < 300; ++i) {
            const grid_ray ray = random_ray(random, grid);
            const auto span = box_span(grid, ray);
            const auto expected = span ? every_triangle(grid, *march, ray, *span) : std::nullopt;
            const auto found = march_t(ray);
            ASSERT_EQ(found.has_value(), expected.has_value()) << side << " ray " << i;
            if (found) {
                EXPECT_NEAR(*found, *expected, 1e-6) << side << " ray " << i;
                ++hits;
            }
        }
        EXPECT_GT(hits, 100);
    }
}

// The pyramid is only quicker: seams, edges and grazing rays included, it finds what the block walk finds.
TEST_F(march_on, the_fast_walk_finds_what_the_plain_block_walk_finds) {
    use(1000, 700, [](int column, int row) { return test::rough(column, row) * 3; });
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    // Whether the fast walk and the plain block walk agree on a ray that meets the box; true when both hit. The fast
    // walk runs in the wide registers where the processor has them and in the plain ones, with the same bits.
    const auto both_meet = [&](const grid_ray& ray, const char* kind, int i) {
        const auto span = box_span(grid, ray);
        if (!span) return false;
        const DVector entry = entry_of(grid, ray, *span);
        const auto fast = march->march(ray, *span, entry);
        const auto fast_in_plain_registers = [&] {
            const quorin::plain_vectors_only plain_copy;
            return march->march(ray, *span, entry);
        }();
        EXPECT_EQ(fast.has_value(), fast_in_plain_registers.has_value()) << kind << " " << i;
        if (fast && fast_in_plain_registers) {
            EXPECT_TRUE(same_bits(*fast, *fast_in_plain_registers)) << kind << " " << i;
        }
        const auto plain = block_walk(grid, *march, ray, *span, entry);
        EXPECT_EQ(fast.has_value(), plain.has_value()) << kind << " " << i;
        if (!fast || !plain) return false;
        EXPECT_NEAR(fast->t, plain->t, 1e-6) << kind << " " << i;
        return true;
    };
    int compared = 0;
    for (int i = 0; i < 3000; ++i) {
        grid_ray ray = random_ray(random, grid);
        if (i % 3 == 1) {  // low and long, across many seams
            ray.origin.y = 330;
            ray.direction = DVector{unit(random), -0.05 * std::fabs(unit(random)) - 0.01, unit(random)}.normalized();
        } else if (i % 3 == 2) {  // along a seam or an edge of the grid
            ray.origin = {128.0 * (i % 7), 320, unit(random) * 50 + 350};
            ray.direction = DVector{0, -0.3, i % 2 ? 1.0 : -1.0}.normalized();
        }
        if (both_meet(ray, "ray", i)) ++compared;
    }
    EXPECT_GT(compared, 1000);

    // Rays that come in through the sides of the box, where the entry can round to just outside the grid, and rays
    // along the last column and row, whose posts no cell beyond may read.
    int along_edges = 0;
    for (int i = 0; i < 800; ++i) {
        const double across = unit(random) * 300 + 350;
        const double height = 120 + 60 * std::fabs(unit(random));
        const double drop = -0.02 - 0.1 * std::fabs(unit(random));
        const double skew = 0.3 * unit(random);
        grid_ray ray;
        switch (i % 4) {
            case 0: ray = {{-5, height, across}, {1, drop, skew}}; break;
            case 1: ray = {{across, height, -5}, {skew, drop, 1}}; break;
            case 2: ray = {{999 - 0.5 * std::fabs(skew), height, across}, {0, drop, i % 8 < 4 ? 1.0 : -1.0}}; break;
            default: ray = {{across, height, 699 - 0.5 * std::fabs(skew)}, {i % 8 < 4 ? 1.0 : -1.0, drop, 0}}; break;
        }
        ray.direction = ray.direction.normalized();
        if (both_meet(ray, "edge ray", i)) ++along_edges;
    }
    EXPECT_GT(along_edges, 300);
}

// Along its length this grid has too many of the largest squares to skip them, and the walk starts there; across it
// the same squares cover it in one. Either way it meets what the block walk meets.
TEST_F(march_on, a_long_grid_walked_from_its_largest_squares_finds_what_the_block_walk_finds) {
    use(1500, 200, [](int column, int row) { return test::rough(column, row) * 3; });
    std::mt19937 random(11);
    std::uniform_real_distribution<double> along(-20, 1520);
    std::uniform_real_distribution<double> across(-20, 220);
    std::uniform_real_distribution<double> unit(-1, 1);
    int compared = 0;
    for (int i = 0; i < 2000; ++i) {
        const DVector origin{along(random), 200 + 100 * std::fabs(unit(random)), across(random)};
        const DVector target{along(random), unit(random) * 50 + 50, across(random)};
        const grid_ray ray{origin, (target - origin).normalized()};
        const auto span = box_span(grid, ray);
        if (!span) continue;
        const DVector entry = entry_of(grid, ray, *span);
        const auto fast = march->march(ray, *span, entry);
        const auto plain = block_walk(grid, *march, ray, *span, entry);
        ASSERT_EQ(fast.has_value(), plain.has_value()) << i;
        if (!fast) continue;
        EXPECT_NEAR(fast->t, plain->t, 1e-6) << i;
        ++compared;
    }
    EXPECT_GT(compared, 500);
}

// The walk starts at the finest level with few enough squares, so each shape below starts at another level: the
// finest squares, 16-cell and 64-cell ones and the largest, on sides that are no multiple of any square, one cell
// wide or long, and a long thin strip. On each the walk meets what the block walk meets, for rays from above, rays that
// start inside the box (below the ground too), rays along the axes on the seams of every level and on the grid's
// edges, and rays that leave the grid through its sides.
TEST_F(march_on, the_walk_from_every_starting_level_finds_what_the_block_walk_finds) {
    struct shape {
        int width;
        int breadth;
        int finest_start;  // the side of the squares where the walk starts, in cells
    };
    const shape shapes[] = {
        {61, 47, 4}, {2, 300, 64}, {300, 2, 64}, {131, 203, 16}, {513, 130, 64}, {1030, 5, 256},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.breadth);
        test::set_posts(grid, s.width, s.breadth, [](int column, int row) { return test::rough(column, row) * 2; });
        pyramid.emplace(grid);  // also below the side from which the raytracer makes one
        march.emplace(grid, &*pyramid, grid.current_min(), grid.current_max());
        // Where the walk starts: the finest level with at most 16 squares along either side.
        int level = 0;
        while (level + 1 < elevation_pyramid::levels && (pyramid->across(level) > 16 || pyramid->down(level) > 16)) {
            ++level;
        }
        ASSERT_EQ(elevation_pyramid::side(level), s.finest_start);

        std::mt19937 random(static_cast<unsigned>(s.width * 7 + s.breadth));
        std::uniform_real_distribution<double> unit(-1, 1);
        const double w = s.width - 1;
        const double b = s.breadth - 1;
        const double low = grid.current_min();
        const double high = grid.current_max();
        std::uniform_real_distribution<double> along(-10, w + 10);
        std::uniform_real_distribution<double> across(-10, b + 10);
        std::uniform_real_distribution<double> inside_x(0, w);
        std::uniform_real_distribution<double> inside_z(0, b);
        std::uniform_real_distribution<double> between(low, high);
        int met = 0;
        int missed = 0;
        for (int i = 0; i < 1200; ++i) {
            grid_ray ray;
            switch (i % 4) {
                case 0: {  // from above, toward anywhere near the grid
                    const DVector origin{along(random), high + 5 + 40 * std::fabs(unit(random)), across(random)};
                    const DVector target{along(random), between(random), across(random)};
                    ray = {origin, (target - origin).normalized()};
                    break;
                }
                case 1: {  // from inside the box, in any direction
                    const DVector origin{inside_x(random), between(random), inside_z(random)};
                    ray = {origin, DVector{unit(random), unit(random), unit(random)}.normalized()};
                    break;
                }
                case 2: {  // along an axis, on a seam of some level or just beside it
                    const int side = 4 << (2 * (i / 4 % 4));
                    const double seam_x = std::min<double>(side * (i / 16 % 3), w);
                    const double seam_z = std::min<double>(side * (i / 48 % 3), b);
                    const double nudge = i / 4 % 3 == 0 ? 0.0 : 1e-9 * (i % 8 < 4 ? 1 : -1);
                    const double drop = -0.01 - 0.2 * std::fabs(unit(random));
                    if (i % 8 < 4) {
                        ray = {{inside_x(random), high + 1, seam_z + nudge}, {i % 16 < 8 ? 1.0 : -1.0, drop, 0}};
                    } else {
                        ray = {{seam_x + nudge, high + 1, inside_z(random)}, {0, drop, i % 16 < 8 ? 1.0 : -1.0}};
                    }
                    ray.direction = ray.direction.normalized();
                    break;
                }
                default: {  // low and nearly level, out through a side
                    const DVector origin{inside_x(random), between(random), inside_z(random)};
                    ray = {origin, DVector{unit(random), -0.02 * std::fabs(unit(random)), unit(random)}.normalized()};
                    break;
                }
            }
            const auto span = box_span(grid, ray);
            if (!span) continue;
            const DVector entry = entry_of(grid, ray, *span);
            const auto fast = march->march(ray, *span, entry);
            const auto plain = block_walk(grid, *march, ray, *span, entry);
            if (fast.has_value() != plain.has_value() || (fast && std::fabs(fast->t - plain->t) > 1e-6)) {
                // The block walk meets nothing along the grid's far edges; there the nearest triangle decides.
                const bool on_a_far_edge = (ray.direction.x == 0 && ray.origin.x > w - 1e-6) ||
                                           (ray.direction.z == 0 && ray.origin.z > b - 1e-6);
                ASSERT_TRUE(on_a_far_edge && !plain) << "ray " << i;
                const auto nearest = every_triangle(grid, *march, ray, *span);
                ASSERT_TRUE(fast && nearest) << "ray " << i;
                EXPECT_NEAR(fast->t, *nearest, 1e-6) << "ray " << i;
            }
            if (fast) {
                ++met;
            } else {
                ++missed;
            }
        }
        EXPECT_GT(met, 200);
        EXPECT_GT(missed, 20);
    }
}

TEST_F(march_on, a_slope_on_the_seam_of_two_blocks_is_met) {
    use(257, 257, [](int column, int) { return column >= 128 ? 100.0f : 0.0f; });
    EXPECT_NEAR(*march_t({{10.5, 50, 10.5}, {1, 0, 0}}), 117, 1e-9);

    use(257, 257, [](int column, int) { return column <= 20 ? 100.0f : 0.0f; });
    EXPECT_NEAR(*march_t({{200.5, 50, 10.5}, {-1, 0, 0}}), 180, 1e-9);
}

// Walking to the left, the ray is below the ground only past the edge of cell 50; the tolerances let that cell take
// the hit, whose normal is then taken at x = 50.5 - 0.50005, not on the edge.
TEST_F(march_on, a_hit_just_beyond_a_cells_edge_takes_its_normal_where_it_lies) {
    use(300, 300, [](int column, int row) { return column == 0 && row == 0 ? 10.0f : 0.0f; });
    const grid_ray ray{{50.5, 1, 50.25}, DVector{-0.50005, -1, 0}.normalized()};
    const auto span = box_span(grid, ray);
    ASSERT_TRUE(span);
    const auto hit = march->march(ray, *span, entry_of(grid, ray, *span));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->at.x, 49.99995, 1e-9);
    EXPECT_NEAR(hit->at.y, 50.25, 1e-9);
}

// Flat ground at 0 that drops to -10 across column 50. A ray that starts 0.000000995 above the ground and falls by
// 0.01 a post crosses the ground at t = 0.0000995, too near to count; it goes on under the ground and comes out of the
// cliff's face where 0.000000995 - 0.01 (x - 10.5) = -10 (x - 50).
TEST_F(march_on, ground_nearer_than_a_hit_may_lie_does_not_end_the_march) {
    use(300, 300, [](int column, int) { return column <= 50 ? 0.0f : -10.0f; });
    constexpr double lift = 0.000000995;
    constexpr double fall = 0.01;
    const grid_ray ray{{10.5, lift, 10.5}, DVector{1, -fall, 0}.normalized()};
    const double x = (500 - lift - 10.5 * fall) / (10 - fall);
    const auto t = march_t(ray);
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, (x - 10.5) * std::sqrt(1 + fall * fall), 1e-9);
}

// As the heightfield's own ranges do, the walk passes over a post that is no number; the cells around it are met.
TEST_F(march_on, a_post_that_is_no_number_hides_only_its_own_triangles) {
    use(300, 300, [](int column, int row) { return column == 0 && row == 0 ? std::nanf("") : 0.0f; });
    const double run = std::sqrt(1 + 1 + 0.09);
    EXPECT_NEAR(*march_t({{10.5, 50, 10.5}, DVector{1, -1, 0.3}.normalized()}), 50 * run, 1e-9);
    // The triangle across the cell from the post is whole.
    EXPECT_NEAR(*march_t({{0.75, 1, 0.75}, DVector{0, -1, 0.001}.normalized()}), 1, 1e-6);
    EXPECT_FALSE(march_t({{0.25, 1, 0.25}, DVector{0, -1, 0.001}.normalized()}));
}

TEST_F(march_on, a_ray_straight_down_tests_the_one_cell_below_it) {
    use(300, 300, [](int column, int row) { return static_cast<float>(column + row); });
    EXPECT_NEAR(*march_t({{10.25, 1000, 20.5}, {0, -1, 0}}), 1000 - 30.75, 1e-9);
    // The last column and row have no cells.
    EXPECT_FALSE(march->test_cell(299, 10, {{299.5, 1000, 10.5}, {0, -1, 0}}, {0, 2000}, -1e9, 1e9));
    EXPECT_FALSE(march->test_cell(10, 299, {{10.5, 1000, 299.5}, {0, -1, 0}}, {0, 2000}, -1e9, 1e9));
}

TEST_F(march_on, a_flat_grid_is_met_at_the_depth_of_its_box) {
    use(513, 513, [](int, int) { return 0.0f; });
    std::mt19937 random(3);
    std::uniform_real_distribution<double> across(0, 512);
    for (int i = 0; i < 200; ++i) {
        const DVector origin{across(random), 50, across(random)};
        const DVector target{across(random), 0, across(random)};
        const grid_ray ray{origin, (target - origin).normalized()};
        const auto span = box_span(grid, ray);
        ASSERT_TRUE(span);
        EXPECT_EQ(march_t(ray), span->t_near) << i;
    }
}

TEST_F(march_on, a_grid_one_post_wide_has_no_surface_to_meet) {
    use(1, 300, [](int, int row) { return static_cast<float>(row); });
    EXPECT_FALSE(march->march({{0, 500, 10}, {0, -1, 0}}, {1, 1000}, {0, 250, 10}));
}

}  // namespace
