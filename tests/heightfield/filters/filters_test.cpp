// The smoothing filters, the blurs and box averages of the grid.
#include <gmock/gmock.h>

#include <cmath>
#include <span>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/system/strips.h"
#include "heightfield/filters/blur_kernel.h"
#include "heightfield/filters/gaussian_blur.h"
#include "heightfield/filters/motion_blur.h"
#include "heightfield/filters/radial_blurs.h"
#include "heightfield/filters/smooth.h"
#include "heightfield/masks/round_footprint.h"
#include "heightfield/operations/options.h"
#include "support/grids.h"

namespace quorin {
namespace {

using test::fifth;
using test::full;
using test::mask_rows;
using test::rows;
using test::rows_of;
using testing::Each;
using testing::FloatNear;

using weight_function = std::function<double(int dx, int dz)>;  // of the distances

double near_weight(int dx, int dz) {
    // The sum of the distances picks the weight: 0 for the post itself, 1 for a side neighbour, 2
    // for a corner. The test on the larger distance keeps (2, 0), whose sum is also 2, from
    // passing as a corner, and keeps the index within the array.
    return std::max(dx, dz) > 1 ? 0 : std::array{1.0, 0.9854, 0.5366}[dx + dz];
}
double far_weight(int dx, int dz) {
    return std::max(dx, dz) > 2 ? 0 : 5 - dx - dz;
}
double radius_4_weight(int dx, int dz) {
    // The weight is a product of one square for each axis, 256 at the centre and 0 at a distance
    // of 4. Beyond that the squares would grow again, so the range is cut off first.
    return std::max(dx, dz) > 4 ? 0 : std::pow((4 - dx) * (4 - dz), 2);
}

// Of the rough terrain, over the posts of `bounds`.
float rough_average(int column, int row, const int_rect& bounds, const weight_function& weight) {
    double sum = 0, weights = 0;
    // Four posts is the widest reach of the three weight functions. Posts outside `bounds` add
    // neither to the sum nor to the weights.
    const int_rect around = int_rect{column, row, column, row}.inflated(4).intersected(bounds);
    for (int z = around.top; z <= around.bottom; ++z) {
        for (int x = around.left; x <= around.right; ++x) {
            const double share = weight(std::abs(x - column), std::abs(z - row));
            sum += share * test::rough(x, z);
            weights += share;
        }
    }
    // Dividing by the weights that were met keeps this an average at the edges. With near_weight
    // they add up to 7.088 for an inner post, but to 1 + 2 * 0.9854 + 0.5366 = 3.5074 in a corner.
    return sum / weights;
}

// A failed ASSERT returns from this helper only, so the first wrong post is reported and the
// calling test goes on.
void expect_posts(const heightfield& grid, const test::elevation_function& expected) {
    for (int z = 0; z < grid.breadth(); ++z) {
        for (int x = 0; x < grid.width(); ++x)
            ASSERT_NEAR(grid.elevation(x, z), expected(x, z), 1e-3) << x << ", " << z;
    }
}

// The area is inclusive and must lie inside the grid, as the rows are indexed unchecked. Posts
// outside it get a weight of 0.
void select(test::grid& grid, const int_rect& area, std::uint16_t weight) {
    mask_rows weights(grid.breadth(), std::vector<std::uint16_t>(grid.width()));
    for (int z = area.top; z <= area.bottom; ++z) std::fill_n(&weights[z][area.left], area.width(), weight);
    grid.select(weights);
}

// The order matters: blurs_cancelled_half_way_leave_every_post takes the last three entries as the
// blurs that copy their result back at the end. A new filter of another kind belongs before them.
const std::pair<const char*, std::function<void(heightfield&, progress_reporter*)>> all_filters[] = {
    {"smooth", [](auto& g, auto* p) { smooth(g, whole_grid, smooth_kind::smooth, p); }},
    {"smooth more", [](auto& g, auto* p) { smooth(g, whole_grid, smooth_kind::smooth_more, p); }},
    {"sharpen", [](auto& g, auto* p) { sharpen(g, whole_grid, p); }},
    {"gaussian", [](auto& g, auto* p) { gaussian_blur(g, 5, p); }},
    {"unsharp", [](auto& g, auto* p) { unsharp_mask(g, 3, 1, 0.5, p); }},
    {"motion", [](auto& g, auto* p) { motion_blur(g, 62, 4, p); }},
    {"radial", [](auto& g, auto* p) { radial_blur(g, 10, 50, 4, p); }},
    {"zoom", [](auto& g, auto* p) { zoom_blur(g, 10, 50, 0.95, 1.05, 1, p); }},
};

TEST(filters, average_the_old_posts_that_exist) {
    const forced_strip_count strips(3);
    // On the three small grids the edges cut off the neighbourhood of every post, and on the 37 by
    // 30 one there are whole neighbourhoods too.
    for (const auto [width, breadth] : {int_size{37, 30}, {1, 4}, {5, 1}, {2, 2}}) {
        const int_rect all = int_rect::of_size(width, breadth);
        test::grid grid(width, breadth, test::rough);
        EXPECT_TRUE(smooth(grid, whole_grid, smooth_kind::smooth));
        expect_posts(grid, [&](int x, int z) { return rough_average(x, z, all, near_weight); });

        // Each filter changes the grid in place, so the rough terrain is laid down again before
        // the next one. Otherwise the expected averages, which are taken of the old posts, would
        // not apply.
        test::set_posts(grid, width, breadth, test::rough);
        smooth(grid, whole_grid, smooth_kind::smooth_more);
        expect_posts(grid, [&](int x, int z) { return rough_average(x, z, all, far_weight); });

        test::set_posts(grid, width, breadth, test::rough);
        gaussian_blur(grid, 4);
        expect_posts(grid, [&](int x, int z) { return rough_average(x, z, all, radius_4_weight); });

        test::set_posts(grid, width, breadth, test::rough);
        smooth_post(grid, 0, 0);
        EXPECT_NEAR(grid.elevation(0, 0), rough_average(0, 0, all, near_weight), 1e-3);
    }
}

TEST(filters, under_a_selection_only_the_gaussian_ignores_the_posts_around_it) {
    const int_rect part{3, 2, 8, 3};
    const auto expect_fifth_towards = [&](const auto& filter, const test::elevation_function& filtered) {
        test::grid grid(12, 9, test::rough);
        grid.set_limits({30, 70});
        select(grid, part, fifth);
        filter(grid);
        expect_posts(grid, [&](int x, int z) {
            // The filtered value is clamped first and then blended in by a fifth. From an old post
            // of 80 and a filtered 90, the limit of 70 gives 80 - 10 / 5 = 78, so a post may stay
            // beyond the limits. Unselected posts are not clamped at all.
            return part.contains(x, z) ? std::lerp(test::rough(x, z), filtered(x, z), 0.2f) : test::rough(x, z);
        });
    };
    const int_rect all = int_rect::of_size(12, 9);
    const auto clamped = [](float value) { return std::clamp(value, 30.0f, 70.0f); };
    expect_fifth_towards([](auto& g) { smooth(g, whole_grid, smooth_kind::smooth_more); },
                         [&](int x, int z) { return clamped(rough_average(x, z, all, far_weight)); });
    // Sharpening moves a post away from its average by as much as it differs from it: old + (old -
    // average).
    expect_fifth_towards(
        [](auto& g) { sharpen(g); },
        [&](int x, int z) { return clamped(2 * test::rough(x, z) - rough_average(x, z, all, near_weight)); });
    // Here the average is taken over `part` alone, and the result is not clamped.
    expect_fifth_towards([](auto& g) { gaussian_blur(g, 4); },
                         [&](int x, int z) { return rough_average(x, z, part, radius_4_weight); });
    expect_fifth_towards([](auto& g) { unsharp_mask(g, 4.9, 15, 0.5); },
                         [&](int x, int z) {
                             // The radius of 4.9 counts as 4. A difference from the blurred post
                             // below the threshold of 15 is left alone and a larger one is added
                             // by half: 14 adds nothing, 20 adds 10.
                             const float detail = test::rough(x, z) - rough_average(x, z, part, radius_4_weight);
                             return clamped(test::rough(x, z) + (std::abs(detail) >= 15 ? detail / 2 : 0));
                         });
}

TEST(filters, the_gaussian_radius_lies_between_1_and_248) {
    EXPECT_EQ(blur_kernel(300).radius(), 248);
    test::grid grid(9, 9, test::rough);
    // The radius is raised to 1, where the neighbours at a distance of 1 weigh (1 - 1)^2 = 0, so
    // each post is its own average.
    gaussian_blur(grid, -3);
    expect_posts(grid, test::rough);
}

TEST(filters, give_the_same_bits_on_any_number_of_cores) {
    for (const auto& [name, filter] : all_filters) {
        const auto result_with = [&run = filter](int count) {
            const forced_strip_count strips(count);
            test::grid grid(70, 90, test::rough);
            run(grid, nullptr);
            return rows_of(grid);
        };
        // The posts are compared exactly, not within a tolerance, so a filter may not let the
        // strips change the order in which it adds up floats.
        EXPECT_EQ(result_with(1), result_with(7)) << name;
    }
}

TEST(filters, report_progress_and_pass_on_a_cancel_or_a_lack_of_memory) {
    for (const auto& [name, filter] : all_filters) {
        SCOPED_TRACE(name);
        test::grid grid(20, 20, test::rough);
        const rows before = rows_of(grid);
        // The grid and its copy are made before the limit is set. A second grid of 20 by 20 floats
        // takes 1600 bytes, more than 1 KB. A limit of 0 lifts it again for the runs below.
        memory_manager::instance().set_limit_kb(1);
        EXPECT_THROW(filter(grid, nullptr), memory_full_exception);
        memory_manager::instance().set_limit_kb(0);
        EXPECT_EQ(rows_of(grid), before);

        progress_reporter cancelling([](float) { throw user_cancelled_process(); });
        EXPECT_THROW(filter(grid, &cancelling), user_cancelled_process);
        // Only the last row is compared, since a filter that writes as it goes may have changed
        // rows further up before it hears of the cancel.
        EXPECT_EQ(rows_of(grid).back(), before.back());

        std::vector<float> reports;
        progress_reporter recording([&](float done) { reports.push_back(done); });
        // With a single strip the reports come from one run through the grid, so they must not
        // fall back at any point.
        const forced_strip_count strips(1);
        filter(grid, &recording);
        EXPECT_TRUE(std::ranges::is_sorted(reports));
        EXPECT_THAT(reports, testing::Contains(1));
    }
}

// The blurs write into a grid of their own and copy it back at the end, so a cancel half-way changes no post. The
// first strip reports once it has done a part of its own, however quick the others are.
TEST(filters, blurs_cancelled_half_way_leave_every_post) {
    const forced_strip_count strips(3);
    for (const auto& [name, filter] : std::span(all_filters).last(3)) {
        SCOPED_TRACE(name);
        test::grid grid(300, 200, test::rough);
        select(grid, {20, 10, 280, 190}, fifth);
        const rows before = rows_of(grid);
        progress_reporter cancelling([&](float done) {
            // Reports of 0 and 1 are let through, so the cancel falls in the midst of the work. A
            // blur that reported nothing in between would fail the test by not throwing.
            if (done > 0 && done < 1) throw user_cancelled_process();
        });
        EXPECT_THROW(filter(grid, &cancelling), user_cancelled_process);
        EXPECT_EQ(rows_of(grid), before);
    }
}

TEST(filters, refuse_grids_that_they_cannot_work_on) {
    heightfield empty;
    // Each call has to return false; the first that returned true would end the chain and fail the
    // check.
    EXPECT_FALSE(smooth(empty, whole_grid, smooth_kind::smooth) || sharpen(empty) || gaussian_blur(empty, 2) ||
                 unsharp_mask(empty, 2, 0, 1) || motion_blur(empty, 0, 1));
    EXPECT_THROW(radial_blur(empty, 0, 0, 10), code_error);

    heightfield line(5, 1);
    // A grid one post deep makes the motion blur return false, while the radial blurs throw.
    EXPECT_FALSE(motion_blur(line, 0, 1));
    EXPECT_THROW(radial_blur(line, 0, 0, 10), range_error);
    EXPECT_THROW(zoom_blur(line, 0, 0, 1, 2, 1), range_error);
    heightfield square(3, 3);
    // The zoom works with the reciprocals of its scales, so a scale of 0 is refused.
    EXPECT_THROW(zoom_blur(square, 0, 0, 0, 2, 1), range_error);
    EXPECT_THROW(motion_blur(square, 0, -1), range_error);
}

// Over no distance every post keeps its elevation.
TEST(motion_blur, along_an_axis_is_a_running_mean_that_repeats_the_edge) {
    for (const float degrees : {0, 90, 180, -90}) {
        for (const int distance : {0, 2}) {
            // 180 and -90 degrees run along the same lines as 0 and 90, and the mean is symmetric,
            // so the sign of the step does not matter.
            const int_point step = std::abs(degrees) == 90 ? int_point{0, 1} : int_point{1, 0};
            const int_rect part{1, 0, 8, 5};
            test::grid grid(9, 9, test::rough);
            select(grid, part, full);
            EXPECT_TRUE(motion_blur(grid, degrees, distance));
            expect_posts(grid, [&](int x, int z) {
                float sum = 0;
                for (int i = -distance; i <= distance; ++i) {
                    // Past the grid's edge the edge post is repeated and the divisor stays the
                    // same. At column 8 with a distance of 2 the posts are 6, 7, 8, 8 and 8,
                    // divided by 5. Posts outside the selection but inside the grid are read as
                    // they are.
                    const int_point post = grid.extents().clamp_point({x + i * step.x, z + i * step.y});
                    sum += test::rough(post.x, post.y);
                }
                return part.contains(x, z) ? sum / (2 * distance + 1) : test::rough(x, z);
            });
        }
    }
}

TEST(motion_blur, at_any_angle_leaves_flat_ground_flat) {
    for (float degrees = -180; degrees <= 360; degrees += 7.5) {
        // The whole grid, a single row and a single column. In the thin ones a slanting line has
        // shares that fall beside the area; if they were lost or counted twice, flat ground would
        // not stay at 8000.
        for (const int_rect area : {int_rect{0, 0, 39, 69}, {5, 7, 30, 7}, {9, 3, 9, 60}}) {
            test::grid grid(40, 70, [](int, int) { return 8000; });
            select(grid, area, full);
            motion_blur(grid, degrees, 5);
            ASSERT_THAT(grid.elevations(), Each(FloatNear(8000, 0.01))) << degrees;
        }
    }
}

TEST(motion_blur, draws_a_spike_out_along_its_direction) {
    for (const float degrees : {20, 45, 70, 110, 135, 160, -30}) {
        SCOPED_TRACE(degrees);
        test::grid grid(41, 41, [](int x, int z) { return x == 20 && z == 20 ? 1000 : 0; });
        motion_blur(grid, degrees, 10);
        double total = 0, farthest = 0;
        for (int z = 0; z < 41; ++z) {
            for (int x = 0; x < 41; ++x) {
                if (grid.elevation(x, z) < 0.01) continue;
                // Turning back by the angle lays the streak on the x axis: x is then the distance
                // along the streak and y the distance off it.
                const DPoint along = rotate_point_2d({x - 20.0, z - 20.0}, -degrees);
                EXPECT_LT(std::abs(along.y), 2);
                farthest = std::max(farthest, std::abs(along.x));
                total += grid.elevation(x, z);
            }
        }
        // The blur only spreads the spike, so its sum stays. The streak ends 10 posts from the
        // centre, well inside the grid, and nothing is lost at an edge.
        EXPECT_NEAR(total, 1000, 0.1);
        EXPECT_NEAR(farthest, 10, 1.5);
    }
}

TEST(box_average, weights_posts_by_their_overlap) {
    const test::grid grid(rows{{0, 8}, {16, 32}});
    // The square covers 0.75 of column 0, 0.25 of column 1 and half of each row: 8 * 0.125 + 16 *
    // 0.375 + 32 * 0.125 = 11.
    EXPECT_EQ(box_average(grid, 0.25, 0.5, 1), 11);
    // Only the part over the grid counts, half of column 1 in both rows: (8 + 32) / 2 = 20.
    EXPECT_EQ(box_average(grid, 1.5, -3, 9), 20);
    EXPECT_EQ(box_average(grid, 0.25, 1.25, 0.5), 16);
    // A square that merely touches the last cell's edge overlaps nothing, so there is no average.
    EXPECT_EQ(box_average(grid, 2, 0, 1), std::nullopt);
    EXPECT_EQ(box_average(grid, -1e300, NAN, 1), std::nullopt);
}

TEST(radial_blur, averages_along_an_arc) {
    // Over an arc of 2a, the mean of the cosine is sin(a) / a.
    test::grid grid(41, 41, [](int x, int) { return x - 20; });
    radial_blur(grid, 20, 20, 90);
    // Here a is 45 degrees, or 0.7854, and 0.7071 / 0.7854 = 0.9003. The post straight above the
    // centre has an arc that reaches as far to the left as to the right, so its mean is 0.
    EXPECT_NEAR(grid.elevation(35, 20), 15 * 0.9003, 0.02);
    EXPECT_NEAR(grid.elevation(20, 5), 0, 0.02);
    EXPECT_EQ(grid.elevation(20, 20), 0);
}

TEST(zoom_blur, averages_boxes_along_a_ray) {
    test::grid grid(12, 2, [](int x, int) { return 1 + x * x; });
    // The boxes are scaled by 1 / 0.5 = 2 down to 1 / 1. For column 2 the streak is 2 long, which
    // at a density of 1 gives three boxes, at scales 2, 1.5 and 1.
    zoom_blur(grid, 0, 0, 0.5, 1, 1);
    // Column 2 takes the boxes from 4 to 6, from 3 to 4.5 and from 2 to 3.
    EXPECT_FLOAT_EQ(grid.elevation(2, 0), (21.5 + (10 + 17 / 2.0) / 1.5 + 5) / 3);
}

TEST(radial_blurs, keep_posts_that_have_no_other_samples_within_the_grids_own_limits) {
    const auto high = [](int x, int z) { return 8000 + test::rough(x, z); };
    test::grid grid(9, 9, high);
    // The posts near 8000 fit these limits, so a working grid that clamped to narrower ones would
    // show.
    grid.set_limits({-9000, 9000});
    const rows before = rows_of(grid);
    radial_blur(grid, 4, 4, 0);
    // A negative arc this wide yields no angles, hence no samples.
    radial_blur(grid, 4, 4, -90);
    zoom_blur(grid, 4, 4, 1, 1, 1);
    // Scaled by 1/2 to 1/3 about a centre at -100, the boxes of all posts fall left of the grid:
    // column 8 starts at -100 + 108 / 2 = -46.
    zoom_blur(grid, -100, 4, 2, 3, 1);
    EXPECT_EQ(rows_of(grid), before);
}

// With settings like these one post takes many seconds, so a cancel cannot wait for the end of a row, on any strip.
TEST(radial_blurs, are_cancelled_in_the_middle_of_a_post) {
    const std::pair<const char*, std::function<void(heightfield&, progress_reporter*)>> absurd[] = {
        {"a zoom at a quality of 10^9", [](auto& g, auto* p) { zoom_blur(g, 3, 4, 0.5, 1, 1e9, p); }},
        {"an arc of 10^6 degrees", [](auto& g, auto* p) { radial_blur(g, 3, 4, 1e6, p); }},
    };
    for (const int strips : {1, 3}) {
        const forced_strip_count count(strips);
        for (const auto& [name, blur] : absurd) {
            SCOPED_TRACE(name);
            test::grid grid(20, 20, test::rough);
            const rows before = rows_of(grid);
            progress_reporter cancelling([](float) { throw user_cancelled_process(); });
            EXPECT_THROW(blur(grid, &cancelling), user_cancelled_process) << strips << " strips";
            EXPECT_EQ(rows_of(grid), before);
        }
    }
}

TEST(mask_blur, spreads_a_cell_and_keeps_a_full_mask_full) {
    mask_map16 mask;
    mask.allocate(5, 5);
    mask.set_value(2, 2, full);
    mask.blur();
    // The weights are those of near_weight, with a sum of 7.088: 65535 / 7.088 = 9246 for the cell
    // itself, 9111 at its sides and 4961 at its corners.
    EXPECT_THAT(test::values_of(mask)[1], testing::ElementsAre(0, 4961, 9111, 4961, 0));
    EXPECT_THAT(test::values_of(mask)[2], testing::ElementsAre(0, 9111, 9246, 9111, 0));
    mask.fill_value(full);
    mask.blur();
    EXPECT_TRUE(mask.is_full());
}

TEST(feather, outlines_only_the_cells_that_hold_the_key) {
    mask_map16 mask;
    test::set_values(mask, {{7, 7, 7, 9}, {7, 7, 7, 0}, {7, 7, 7, 7}});
    // A cell of the key is on the outline when it has a neighbour of another value or lies on the
    // mask's border. Only (1, 1) is neither.
    EXPECT_EQ(test::picture_of(*mask.outline_of_value(7)), (test::picture{"###.", "#.#.", "####"}));
    EXPECT_THROW(mask.feather(0, 7, 1), range_error);
}

TEST(feather, fades_with_the_distance_from_the_nearest_edge) {
    constexpr std::uint16_t key = 50000;
    const int_rect block{3, 14, 9, 17};
    // Rings cut by hand and computed ones, and some wider than the mask.
    for (const int radius : {1, 2, 3, 4, 7, 8, 11, 26}) {
        mask_map16 mask, expected;
        mask.allocate(30, 25);
        expected.allocate(30, 25);
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 30; ++x) {
                const auto [dx, dy] = int_point{x, y} - block.clamp_point({x, y});
                // The rings run from the widest inwards, so the smallest one that reaches the cell
                // writes last and its value, the highest, stays. Ring 0 reaches only the block
                // itself and gives the whole key.
                for (int ring = radius; ring >= std::max(std::abs(dx), std::abs(dy)); --ring) {
                    // The footprint is indexed from its corner, hence the shift by `ring`. The
                    // loop's lower bound keeps both indices between 0 and 2 * ring.
                    if (!in_round_footprint(2 * ring + 1, dx + ring, dy + ring)) continue;
                    // For a radius of 3, ring 2 gives 50000 * (1 - (2 / 4)^2) = 37500.
                    expected.set_value(x, y, std::lround(key * (1 - std::pow(ring / (radius + 1.0), 2))));
                }
                if (block.contains(x, y)) mask.set_value(x, y, key);
            }
        }
        // One blur, and one more for each full 10 of the radius: 1 pass for 8, 2 for 11 and 3 for
        // 26.
        for (int pass = 0; pass <= radius / 10; ++pass) expected.blur();

        const forced_strip_count strips(3);
        mask.feather(radius, key, 2);
        EXPECT_EQ(test::values_of(mask), test::values_of(expected)) << radius;
    }
}

// A ring costs its rows, not its square, so that even the widest feather hears Escape at the end of its first ring.
TEST(feather, the_widest_stops_after_its_first_ring) {
    mask_map16 mask;
    test::set_values(mask, {{0, 0, 0}, {0, 7, 0}, {0, 0, 0}});
    int reports = 0;
    progress_reporter stopping([&reports](float) {
        // Counted before the throw, so a feather that went on to further rings after the cancel
        // would show as more than one report.
        ++reports;
        throw user_cancelled_process();
    });
    EXPECT_THROW(mask.feather(65535, 7, 1, &stopping), user_cancelled_process);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(test::values_of(mask), (test::mask_rows{{0, 0, 0}, {0, 7, 0}, {0, 0, 0}}));
}

}  // namespace
}  // namespace quorin
