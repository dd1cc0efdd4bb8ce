// Walking along lines, and the quad rasterizer's coverage.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "foundation/raster/line_sampler.h"
#include "foundation/raster/linewalker.h"
#include "foundation/raster/quad_rasterizer.h"

namespace quorin {
namespace {

using points = std::vector<int_point>;

points walked(int_point from, int_point to) {
    points visited;
    walk_line(from, to, [&](int x, int y) { visited.push_back({x, y}); });
    // Ties the walk to line_step_count, which has to announce exactly as many points as are
    // visited, both ends included.
    EXPECT_EQ(std::ssize(visited), line_step_count(from, to));
    return visited;
}

TEST(linewalker, visits_both_ends_and_steps_early_on_a_tie) {
    // The exact y values are 0, 0.4, 0.8, 1.2, 1.6 and 2, rounded to the nearest row.
    EXPECT_EQ(walked({0, 0}, {5, 2}), (points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    // Halfway down x is exactly -0.5; the tie goes to -1, so the sideways step comes at the first
    // chance.
    EXPECT_EQ(walked({0, 0}, {-1, -2}), (points{{0, 0}, {-1, -1}, {-1, -2}}));
    EXPECT_EQ(walked({0, 0}, {2, 2}), (points{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(walked({7, 7}, {7, 7}), (points{{7, 7}}));
}

struct coverage_recorder : quad_rasterizer {
    using quad_rasterizer::quad_rasterizer;
    using pixel_map = std::map<std::pair<int, int>, float>;

    void plot(int x, int y, float coverage) override {
        // insert reports false for a pixel already present. Plotting one twice would blend its
        // coverage twice, even where the total still looked right.
        EXPECT_TRUE(pixels.insert({{x, y}, coverage}).second) << "plotted twice";
        total += coverage;
    }

    pixel_map pixels;
    double total = 0;
};

TEST(quad_rasterizer, plots_only_pixels_with_area) {
    coverage_recorder line(int_rect::of_size(40, 40));
    // The quad spans x from 10.5 to 12.5 and y from 10 to 11: half of pixel 10, the whole of 11
    // and half of 12.
    line.rasterize(10.5, 10.5, 12.5, 10.5, 1);
    // A segment without length has no direction to give it a width, and one with a NaN has no
    // place; neither may plot a pixel.
    line.rasterize(20, 20, 20, 20, 5);
    line.rasterize(NAN, 20, 25, 20, 5);
    EXPECT_EQ(line.pixels, (coverage_recorder::pixel_map{{{10, 10}, 0.5f}, {{11, 10}, 1}, {{12, 10}, 0.5f}}));
}

TEST(quad_rasterizer, coverage_adds_up_to_the_area_in_every_direction) {
    for (int degrees = 0; degrees < 360; degrees += 15) {
        for (const double width : {0.3, 1.0, std::sqrt(2.0), 6.0}) {
            const DPoint end = DPoint{40, 140} + rotate_point_2d({25, 0}, degrees);
            // The longest reach from (40, 140) is about 25 to the side or up, plus half the width
            // of 6, so nothing is clipped and the total is the full area, such as 150 for width 6.
            coverage_recorder line({0, 100, 79, 179});
            line.rasterize(40, 140, end.x, end.y, width);
            EXPECT_NEAR(line.total, 25 * width, 1e-2) << degrees << " degrees, width " << width;
        }
    }
}

TEST(quad_rasterizer, an_edge_through_a_pixel_corner_leaves_no_hole) {
    for (const DPoint end : {DPoint{-1, -1}, {1, 10}, {1, -11}}) {
        coverage_recorder line({-20, -20, 20, 20});
        // The starting edge of the quad runs through (0, 0), a pixel corner. A pixel skipped there
        // would make the sum fall short of width times length.
        line.rasterize(0, 0, end.x, end.y, 5);
        EXPECT_NEAR(line.total, 5 * end.length(), 1e-3);
    }
}

TEST(quad_rasterizer, a_huge_segment_is_clipped) {
    coverage_recorder line({5, 5, 14, 14});
    // The bounds include their last row and column, so they hold 10 by 10 pixels. The band covers
    // y from 3 to 7, of which rows 5 and 6 are inside: 20 full pixels.
    line.rasterize(-1e12, 5, 1e12, 5, 4);
    // Lies wholly above the bounds and must add nothing.
    line.rasterize(-30, -30, 50, -30, 4);
    EXPECT_EQ(line.pixels.size(), 20u);
    EXPECT_NEAR(line.total, 20, 1e-4);
}

TEST(line_sampler, a_level_line_has_all_its_weight_in_the_middle) {
    const auto line = CDDAFillAA::sample_line({3, 4}, {13, 4});
    EXPECT_TRUE(line.x_major);
    ASSERT_EQ(line.steps.size(), 11u);
    for (int x = 3; const line_sample& step : line.steps) {
        EXPECT_EQ(step.position, (int_point{x++, 4}));
        EXPECT_EQ((FVector{step.before, step.weight, step.after}), (FVector{0, 1, 0}));
    }
    // A line of a single point still gives one step with the full weight.
    EXPECT_EQ(CDDAFillAA::sample_line({3, 4}, {3, 4}).steps.at(0).weight, 1);
}

TEST(line_sampler, a_steep_backward_line_spreads_over_its_neighbours) {
    const auto line = CDDAFillAA::sample_line({100, 50}, {106, 42});
    EXPECT_FALSE(line.x_major);
    ASSERT_EQ(line.steps.size(), 9u);
    for (int i = 0; const line_sample& step : line.steps) {
        EXPECT_EQ(step.position.y, 50 - i);
        // x moves 6 over 8 rows, or 0.75 a row, and is measured in the middle of the step. i goes
        // up here, after its last use for this row.
        EXPECT_NEAR(step.position.x, 100 + 0.75 * (i++ + 0.5), 0.5);
        // The length of 10 over 8 rows gives 1.25.
        EXPECT_NEAR(step.before + step.weight + step.after, 1.25, 1e-5);  // the band's width along a row
        EXPECT_GE(step.weight, std::max(step.before, step.after));
    }
}

}  // namespace
}  // namespace quorin
