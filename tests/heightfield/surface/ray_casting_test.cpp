// Casting rays onto the terrain.
#include <gtest/gtest.h>

#include <random>

#include "heightfield/heightfield.h"
#include "heightfield/surface/ray_casting.h"

namespace quorin {
namespace {

DVector post_of(const heightfield& grid, int column, int row) {
    return {column - (grid.width() - 1) / 2.0, grid.elevation(column, row), (grid.breadth() - 1) / 2.0 - row};
}

// Tests every triangle, by Cramer's rule.
std::optional<DVector> slow_cast(const heightfield& grid, const fray& ray) {
    const DVector origin = ray.origin.as<double>();
    const DVector direction = ray.direction.as<double>();
    std::optional<double> nearest;
    const auto test = [&](const DVector& a, const DVector& b, const DVector& c) {
        const double volume = dot(cross(b - a, c - a), direction);
        const double u = dot(cross(origin - a, c - a), direction) / volume;
        const double v = dot(cross(b - a, origin - a), direction) / volume;
        // A ray parallel to the triangle has a volume of zero, which makes u and v infinite or
        // NaN. The negated condition turns both away, where a plain test for being outside would
        // let NaN through.
        if (!(u >= 0 && v >= 0 && u + v <= 1)) return;
        const double t = dot(cross(b - a, c - a), a - origin) / volume;
        if (t >= 0 && (!nearest || t < *nearest)) nearest = t;
    };
    for (int z = 0; z + 1 < grid.breadth(); ++z) {
        for (int x = 0; x + 1 < grid.width(); ++x) {
            test(post_of(grid, x, z), post_of(grid, x + 1, z), post_of(grid, x, z + 1));
            test(post_of(grid, x + 1, z + 1), post_of(grid, x + 1, z), post_of(grid, x, z + 1));
        }
    }
    return nearest ? std::optional(origin + *nearest * direction) : std::nullopt;
}

testing::AssertionResult lands_at(const std::optional<FVector>& found, const std::optional<DVector>& expected) {
    if (found && expected ? (found->as<double>() - *expected).length() < 0.01 : !found && !expected) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << (found ? format_precise(found->as<double>()) : "nothing") << " instead of "
                                       << (expected ? format_precise(*expected) : "nothing");
}

TEST(ray_casting, agrees_with_a_test_of_every_triangle) {
    std::mt19937 random;
    const auto within = [&](float reach) { return std::uniform_real_distribution(-reach, reach)(random); };
    const FVector special[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1},      {0, 0, -1},     {0, -1, 0},
                               {0, 1, 0}, {1, 0, 1},  {-1, -0.1f, 0}, {1e-6f, 0, -1}, {-1, -0.2f, 1}};

    for (const int_size size : {int_size{300, 260}, {129, 20}, {17, 9}}) {
        // Rough terraces, so that some slabs are out of a ray's reach.
        heightfield grid(size.width, size.height);
        for (int z = 0; z < size.height; ++z) {
            // The sum of the block numbers, modulo 3, sets the terrace: post (0, 0) lies around
            // -15, (130, 0) around 0 and (130, 130) around 15, each within 3.
            for (int x = 0; x < size.width; ++x) grid.post(x, z) = within(3) + 15 * ((x / 128 + z / 128) % 3 - 1.0f);
        }
        grid.update_range();

        int hits = 0;
        for (int i = 0; i < 300; ++i) {
            // Even rays go through the ten special directions, 15 times each per grid. Odd rays
            // are aimed at a point over the grid instead. Origins reach 0.6 of the size from the
            // centre, so some start outside the footprint.
            fray ray{{within(size.width * 0.6f), within(25), within(size.height * 0.6f)}, special[i / 2 % 10]};
            if (i % 2) ray.aim_at({within(size.width * 0.5f), within(20), within(size.height * 0.5f)});
            const std::optional<DVector> expected = slow_cast(grid, ray);
            ASSERT_TRUE(lands_at(cast_ray(grid, ray), expected)) << size.width << " ray " << i;
            hits += expected.has_value();
        }
        // Two misses also count as agreement, so a minimum of hits keeps the comparison from
        // passing on misses alone.
        EXPECT_GT(hits, 30);
    }
}

TEST(ray_casting, meets_a_spike_that_begins_in_the_slab_before_its_own) {
    heightfield grid(301, 301);
    // Post (128, 128) lies at x = 128 - 150 = -22 and z = 150 - 128 = 22. Its slope already starts
    // at post 127, so a level ray at half its height hits half a cell earlier, at -22.5.
    grid.post(128, 128) = 10;
    grid.update_range();
    EXPECT_TRUE(lands_at(cast_ray(grid, {{-200, 5, 22}, {1, 0, 0}}), DVector{-22.5, 5, 22}));
    EXPECT_TRUE(lands_at(cast_ray(grid, {{-22, 5, 200}, {0, 0, -1}}), DVector{-22, 5, 22.5}));
    // The point is 0.8 of the way across cell (127, 127) in both directions, so the height is 10 x
    // (0.8 + 0.8 - 1) = 6.
    EXPECT_TRUE(lands_at(cast_ray(grid, {{-22.2f, 50, 22.2f}, {0, -1, 0}}), DVector{-22.2, 6, 22.2}));
}

TEST(ray_casting, reaches_the_faces_and_corners_of_the_box) {
    heightfield grid(3, 3);
    grid.update_range();
    // The ray comes down to height 0 at t = 3 / 0.7, where x = 0.3 / 0.7 = 3/7 and z = -3 + 3 = 0.
    EXPECT_TRUE(lands_at(cast_ray(grid, {{0, 3, -3}, {0.1f, -0.7f, 0.7f}}), DVector{3 / 7.0, 0, 0}));

    grid.post(1, 1) = 4.1f;
    grid.update_range();
    EXPECT_TRUE(lands_at(cast_ray(grid, {{0, 9, 0}, {0, -1, 0}}), DVector{0, 4.1, 0}));
    EXPECT_TRUE(lands_at(cast_ray(grid, {{1, 9, -1}, {0, -1, 0}}), DVector{1, 0, -1}));
    EXPECT_FALSE(cast_ray(grid, {{-5, 4.2f, 0}, {1, 0, 0}}));
}

TEST(ray_casting, senseless_rays_and_grids_without_cells_miss) {
    heightfield grid(200, 200);
    grid.post(0, 0) = 9;
    grid.update_range();
    EXPECT_FALSE(cast_ray(grid, {{0, 1, 0}, {0, 0, 0}}));
    EXPECT_FALSE(cast_ray(grid, {{0, 1, 0}, FVector{}.normalized()}));
    // One column of posts forms no cell, so even a ray straight down onto it finds nothing.
    EXPECT_FALSE(cast_ray(heightfield(1, 200), {{0, 1, 0}, {0, -1, 0}}));
}

TEST(ray_casting, the_level_plane_spans_ten_footprints) {
    // 11 by 5 posts span 10 by 4 units. Ten times that reaches 50 and 20 from the centre, so 49
    // and 19 hit while 51 and 21 miss.
    const heightfield grid(11, 5);
    for (const float side : {-1.0f, 1.0f}) {
        const fray ray{{49 * side, 9, -19 * side}, {0, -1, 0}};
        EXPECT_TRUE(lands_at(intersect_level_plane(grid, ray, 2), DVector{49 * side, 2, -19 * side}));
        EXPECT_FALSE(intersect_level_plane(grid, {{51 * side, 9, 0}, {0, -1, 0}}, 2));
        EXPECT_FALSE(intersect_level_plane(grid, {{0, 9, 21 * side}, {0, -1, 0}}, 2));
    }
}

}  // namespace
}  // namespace quorin
