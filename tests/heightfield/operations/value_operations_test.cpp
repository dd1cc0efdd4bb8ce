// Operations on the values of posts: scaling, clipping, terracing, replacing, combining.
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "heightfield/grid/resample.h"
#include "heightfield/operations/options.h"
#include "heightfield/operations/ramp_fill.h"
#include "heightfield/operations/ramp_params.h"
#include "heightfield/operations/values.h"
#include "support/grids.h"

namespace quorin {
namespace {

using test::fifth;
using test::full;
using test::rows;
using test::rows_of;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

// Operations are run on one short row of posts, once plainly and once under a partial selection,
// and compared with worked values. A selected post usually moves from its old value towards the
// new one by its share, and the tests after this table cover the limits, NaN, refusals, resampling
// and ramps. Resampling must also leave the stored slab ranges as a scan would find them, since
// later work relies on them instead of reading the posts.
TEST(value_operations, give_their_values_with_and_without_a_selection) {
    const test::grid a(rows{{1, 2, 3, 4, 5}});
    const test::grid b(rows{{11, 22, 33, 44, 55}});
    // Posts 1 and 3 are selected, at a fifth and in full. Elevating by 5 lifts post 1 from 10 to
    // 11. Scaling by 2, offsetting and rescaling instead change the bounds of the selection, posts
    // 1 to 3, in full: post 2 goes from 20 to 40 though it isn't selected. Scaling by 0 goes by
    // the shares again.
    const struct {
        const char* name;
        std::function<void(heightfield&)> run;
        std::vector<float> plain, selected;
    } cases[] = {
        {"scale", [](auto& g) { scale_elevations(g, whole_grid, 2); }, {0, 20, 40, 60, 80}, {0, 20, 40, 60, 40}},
        {"scale by 0", [](auto& g) { scale_elevations(g, whole_grid, 0); }, {0, 0, 0, 0, 0}, {0, 8, 20, 0, 40}},
        {"offset",
         [](auto& g) { scale_and_offset(g, whole_grid, -1, 5); },
         {5, -5, -15, -25, -35},
         {0, -5, -15, -25, 40}},
        {"remap",
         [](auto& g) {
             // Values outside the source range carry on along the same line: 5 * (0 - 10) = -50
             // and 5 * (40 - 10) = 150.
             remap_range(g, {10, 30}, {0, 100});
         },
         {-50, 0, 50, 100, 150},
         {0, 8, 20, 100, 40}},
        {"remap flat",
         [](auto& g) {
             // A source range without width can't be stretched, so the posts are only shifted,
             // from 0 to 10.
             remap_range(g, {0, 0}, {10, 20});
         },
         {10, 20, 30, 40, 50},
         {0, 12, 20, 40, 40}},
        {"rescale",
         [](auto& g) { rescale_to_range(g, whole_grid, 100, 0); },
         {100, 125, 150, 175, 200},
         {0, 125, 150, 175, 40}},
        {"rescale part",
         [](auto& g) {
             // Under the selection just posts 1 and 2 lie in both rectangles. Their own range of
             // 10 to 20 becomes 0 to 2, so post 1 ends at 0 rather than at 1.
             rescale_to_range(g, int_rect{0, 0, 2, 0}, 0, 2);
         },
         {0, 1, 2, 30, 40},
         {0, 0, 2, 30, 40}},
        {"elevate", [](auto& g) { elevate(g, whole_grid, 5); }, {5, 15, 25, 35, 45}, {0, 11, 20, 35, 40}},
        {"invert", [](auto& g) { invert(g, whole_grid, 25); }, {50, 40, 30, 20, 10}, {0, 16, 20, 20, 40}},
        {"terrace", [](auto& g) { terrace(g, whole_grid, 2); }, {0, 0, 20, 20, 40}, {0, 8, 20, 20, 40}},
        {"ceiling",
         [](auto& g) { clip_elevations(g, whole_grid, 5, 0, clip_mode::ceiling); },
         {0, 5, 5, 5, 5},
         {0, 9, 20, 5, 40}},
        {"floor",
         [](auto& g) { clip_elevations(g, whole_grid, 25, 0, clip_mode::floor); },
         {25, 25, 25, 30, 40},
         {0, 13, 20, 30, 40}},
        {"between",
         [](auto& g) { clip_elevations(g, whole_grid, 15, 25, clip_mode::between); },
         {15, 15, 20, 25, 25},
         {0, 11, 20, 25, 40}},
        {"reversed",
         [](auto& g) { clip_elevations(g, whole_grid, 10, 5, clip_mode::between); },
         {10, 10, 10, 10, 10},
         {0, 10, 20, 10, 40}},
        {"replace", [](auto& g) { replace_value(g, whole_grid, 10, 60); }, {0, 60, 20, 30, 40}, {0, 20, 20, 30, 40}},
        {"combine",
         [&](auto& g) { combine(g, a, b, merge_mode::subtract); },
         {10, 20, 30, 40, 50},
         {0, 12, 20, 40, 40}},
        {"interpolate", [&](auto& g) { interpolate_between(g, a, b, 0.1f); }, {2, 4, 6, 8, 10}, {0, 8.8, 20, 8, 40}},
    };
    for (const auto& [name, run, plain, selected] : cases) {
        for (const bool selecting : {false, true}) {
            // A new grid for each run, since the operations change it in place.
            test::grid grid(rows{{0, 10, 20, 30, 40}});
            if (selecting) grid.select({{0, fifth, 0, full, 0}});
            run(grid);
            // The tolerance allows for the rounding of shares such as 10 + (4 - 10) / 5 = 8.8.
            EXPECT_THAT(rows_of(grid)[0], Pointwise(FloatNear(1e-4), selecting ? selected : plain)) << name;
        }
    }
}

// Elevating passes over both and stops at the grid's own limit: 4090 + 10 becomes 4096. Remapping
// sends 10 and 20 to -100 and 100, which the editing limits hold to -5 and 15, and leaves the
// third post, outside the work area, alone.
TEST(value_operations, only_remapping_keeps_to_the_work_area_and_the_editing_limits) {
    test::grid grid(rows{{0, 10, 4090}});
    grid.set_work_area({0, 0, 1, 0});
    grid.set_edit_limits({-5, 15});
    elevate(grid, whole_grid, 10);
    EXPECT_EQ(rows_of(grid), (rows{{10, 20, 4096}}));
    EXPECT_EQ(grid.current_max(), 4096);
    remap_range(grid, {10, 20}, {-100, 100});
    EXPECT_EQ(rows_of(grid), (rows{{-5, 15, 4096}}));
    EXPECT_EQ(grid.current_min(), -5);
}

// The lowest and highest posts must come back to the bit for each number of levels, so the top
// step can't be left to rounding. Equal posts have no range to divide into steps and stay.
TEST(value_operations, terracing_keeps_the_summit_and_flat_ground) {
    for (int levels = 1; levels < 60; ++levels) {
        test::grid grid(rows{{0.1f, 77.7f}});
        terrace(grid, whole_grid, levels);
        EXPECT_EQ(rows_of(grid), (rows{{0.1f, 77.7f}})) << levels;
    }
    test::grid flat(rows{{3, 3}});
    terrace(flat, whole_grid, 4);
    EXPECT_EQ(rows_of(flat), (rows{{3, 3}}));
}

TEST(value_operations, nan_posts_match_any_value_but_nan_matches_only_them) {
    test::grid grid(rows{{0, NAN, 9000}});
    // The search for 0 also takes the NaN. 9000 doesn't match and isn't pulled down to the limit
    // either.
    replace_value(grid, whole_grid, 0, 7);
    EXPECT_EQ(rows_of(grid), (rows{{7, 7, 9000}}));

    test::set_posts(grid, {{1, NAN, 2}});
    grid.select({{full, fifth, full}});
    // The NaN is selected by a fifth, yet it becomes 7 outright: a blend with NaN would be NaN
    // again.
    replace_value(grid, whole_grid, NAN, 7);
    EXPECT_EQ(rows_of(grid), (rows{{1, 7, 2}}));
}

TEST(value_operations, refuse_what_they_cannot_do) {
    heightfield empty;
    EXPECT_THROW(scale_elevations(empty, whole_grid, 2), invalid_hf);
    // An empty heightfield is an error for scaling but simply nothing to do for inverting;
    // ramp_fill() reports it by returning false.
    EXPECT_NO_THROW(invert(empty, whole_grid, 0));
    EXPECT_FALSE(ramp_fill(empty, {}));

    test::grid grid(rows{{1, 2}});
    EXPECT_THROW(clip_elevations(grid, whole_grid, 0, 0, clip_mode(3)), enum_error);
    EXPECT_THROW(combine(grid, grid, grid, merge_mode(7)), code_error);
    EXPECT_THROW(interpolate_between(grid, grid, heightfield(1, 1), 0), range_error);
    EXPECT_THROW(ramp_fill(grid, {.profile = ramp_profile(4)}), enum_error);
    // The refusals come before any post is written.
    EXPECT_EQ(rows_of(grid), (rows{{1, 2}}));
}

// Filtering flattens the lone peak, so the range is stretched back to 10 to 50. When scaled, it
// grows by the mean of the two factors, (3 + 1) / 2 = 2, from the bottom up: 10 + 2 * 40 = 90. The
// selection has no say in it.
TEST(resampling, restores_or_scales_the_range_of_the_whole_grid) {
    for (const bool scaled : {false, true}) {
        test::grid grid(rows{{10, 10, 10}, {10, 50, 10}});
        grid.select({{full, 0, 0}, {0, 0, 0}});
        grid.resample(9, 2, scaling_mode::filtered, scaled);
        EXPECT_EQ(grid.size(), (int_size{9, 2}));
        EXPECT_FLOAT_EQ(grid.current_min(), 10);
        EXPECT_FLOAT_EQ(grid.current_max(), scaled ? 90 : 50);  // the sides grow by 3 and 1
    }
}

// Resampling works out the new slab ranges without reading the posts again; they must be what a scan finds, to the
// bit, whatever the posts hold.
TEST(resampling, leaves_the_slabs_and_range_that_a_scan_finds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const auto rough = [](int x, int z) { return static_cast<float>((x * 37 + z * 91) % 503) - 200; };
    const struct {
        const char* name;
        std::function<float(int, int)> elevation;
        float_range limits;
        int width, breadth;
        bool scaled;
    } cases[] = {
        {"rough, shrunk", rough, {-9000, 9000}, 150, 170, false},
        {"rough, grown and scaled", rough, {-9000, 9000}, 400, 300, true},
        {"peaks clamped by the limits", rough, {-150, 250}, 400, 300, true},
        {"a slab of nothing but NaN",
         [&](int x, int z) { return x < 128 && z < 128 ? nan : rough(x, z); },
         {-9000, 9000},
         260,
         260,
         false},
        {"a NaN among the posts",
         [&](int x, int z) { return x == 200 && z == 7 ? nan : rough(x, z); },
         {-9000, 9000},
         200,
         180,
         false},
        {"an infinity", [&](int x, int z) { return x == 3 && z == 3 ? infinity : rough(x, z); },
         float_range::unlimited(), 200, 180, false},
        {"ends at zero", [](int x, int z) { return static_cast<float>((x + z) % 7); }, {-9000, 9000}, 200, 180, false},
        {"flat", [](int, int) { return 5.f; }, {-9000, 9000}, 200, 180, true},
    };
    // Compared as bits, because NaN differs from itself as a float, and 0 and -0 count as equal.
    const auto bits = [](float_range range) { return std::bit_cast<std::uint64_t>(range); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::grid grid(300, 260, c.elevation);
        grid.set_limits(c.limits);
        grid.resample(c.width, c.breadth, scaling_mode::filtered, c.scaled);
        // Copied before update_slabs() reads the posts again and overwrites what resampling left.
        std::vector<std::uint64_t> found;
        for (std::size_t index = 0; index < grid.slabs().size(); ++index)
            found.push_back(bits(grid.slabs().get(index)));
        const float_range range = grid.range();

        grid.update_slabs();
        for (std::size_t index = 0; index < grid.slabs().size(); ++index) {
            EXPECT_EQ(found[index], bits(grid.slabs().get(index))) << "slab " << index;
        }
        EXPECT_EQ(bits(range), bits(grid.range()));
    }
}

// The width doubles and the height stays, so column x looks at x / 2 in the source and rows aren't
// mixed: row 0 stays at 1 beside a row with a peak. Column 4 lands on the peak and gets 1 + 6000 *
// 2/3 = 4001.
TEST(resampling, filters_only_an_axis_that_changes_and_merges_unclamped) {
    const test::grid source(rows{{0, 0, 0, 0, 0}, {0, 0, 6000, 0, 0}});
    test::grid grid(10, 2, [](int, int) { return 1; });
    grid.set_limits({-9000, 9000});
    resample_into(grid, source, source.extents(), grid.extents(), merge_mode::add);
    EXPECT_THAT(grid.row(0), testing::Each(1));
    // The B-spline at distances of 2, 1.5, 1, 0.5 and 0 is 0, 1/48, 1/6, 23/48 and 2/3.
    EXPECT_THAT(rows_of(grid)[1], Pointwise(FloatNear(0.01), {1, 126, 1001, 2876, 4001, 2876, 1001, 126, 1, 1}));

    const test::grid high(3, 3, [](int, int) { return 8000; });
    // A 2 x 2 corner is spread over five posts of one row. The target rectangle includes its last
    // column, so post 4 changes and post 5 doesn't.
    resample_into(grid, high, {0, 0, 1, 1}, {0, 0, 4, 0}, merge_mode::replace);
    EXPECT_EQ(grid.elevation(4, 0), 8000);
    EXPECT_EQ(grid.elevation(5, 0), 1);
}

// Fills a level grid with the ramp and returns one post. The grid stands at 10 rather than 0 so
// that adding to it can be told from replacing it.
float ramp_at(const ramp_params& params, int column, int row) {
    test::grid grid(16, 16, [](int, int) { return 10; });
    EXPECT_TRUE(ramp_fill(grid, params));
    return grid.elevation(column, row);
}

// The line is 10 long. (9, 3) lies off it, but its foot is halfway: (7 * 6 + 1 * 8) / 100 = 0.5.
// Posts before the start or past the end take the end values.
TEST(ramp, runs_along_its_line_or_around_its_start) {
    ramp_params ramp{{2, 2}, {8, 10}, 0, 100};
    EXPECT_EQ(ramp_at(ramp, 0, 1), 0);
    EXPECT_NEAR(ramp_at(ramp, 5, 6), 50, 1e-3);
    EXPECT_NEAR(ramp_at(ramp, 9, 3), 50, 1e-3);
    EXPECT_EQ(ramp_at(ramp, 12, 12), 100);
    ramp.merge = merge_mode::add;
    EXPECT_NEAR(ramp_at(ramp, 5, 6), 60, 1e-3);

    // Around the start the distance counts, not the direction: the radius is 5, so a post 2 away
    // gets 40. With no radius at all, the start keeps the first value and the rest get the last.
    ramp = {{8, 8}, {8, 3}, 0, 100, true};
    EXPECT_NEAR(ramp_at(ramp, 6, 8), 40, 1e-3);
    EXPECT_EQ(ramp_at(ramp, 12, 12), 100);
    ramp.end = ramp.start;
    EXPECT_EQ(ramp_at(ramp, 8, 8), 0);
    EXPECT_EQ(ramp_at(ramp, 8, 9), 100);
}

// The profile is measured from the lower end. The second ramp starts at its top, where column 3 is
// 2/3 of the way along, and still has to give the same height as the first.
TEST(ramp, keeps_its_profile_whether_it_rises_or_falls) {
    // At t = 1/3: t, (1 − cos πt) / 2, sin(πt / 2) and 1 − cos(πt / 2).
    const std::pair<ramp_profile, float> a_third_from_the_foot[] = {{ramp_profile::sharp, 33.333},
                                                                    {ramp_profile::smooth, 25},
                                                                    {ramp_profile::convex, 50},
                                                                    {ramp_profile::concave, 13.397}};
    for (const auto& [profile, height] : a_third_from_the_foot) {
        EXPECT_NEAR(ramp_at({{0, 0}, {9, 0}, 0, 100, false, profile}, 3, 5), height, 1e-2);
        EXPECT_NEAR(ramp_at({{9, 0}, {0, 0}, 100, 0, false, profile}, 3, 5), height, 1e-2);
    }
}

// The bare ramp is 0, 25, 50, 75 and 100. Post 1 takes a fifth of 25, post 3 is held to 60, and
// post 4 is selected but outside the work area.
TEST(ramp, obeys_the_selection_the_work_area_and_the_editing_limits) {
    test::grid grid(rows{{0, 0, 0, 0, 0}});
    grid.select({{0, fifth, 0, full, full}});
    grid.set_work_area({0, 0, 3, 0});
    grid.set_edit_limits({0, 60});
    ramp_fill(grid, {{0, 0}, {4, 0}, 0, 100});
    EXPECT_THAT(rows_of(grid)[0], ElementsAre(0, FloatNear(5, 1e-4), 0, 60, 0));
}

}  // namespace
}  // namespace quorin
