// Flipping, sliding and turning, of heightfields and of the masks that go with them.
#include <gmock/gmock.h>

#include <climits>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "heightfield/operations/flip.h"
#include "heightfield/operations/options.h"
#include "heightfield/operations/rotate.h"
#include "heightfield/operations/slide.h"
#include "support/grids.h"

namespace quorin {
namespace {

using test::fifth;
using test::full;
using test::mask_rows;
using test::rows;
using test::rows_of;
using test::values_of;

// Each operation is run on a small grid and compared with posts worked out from where each value
// should have come from. The rectangle may have its corners swapped, and the selection, the work
// area and the editing limits decide how much of a result is written. The mask tests at the end
// repeat the moves on masks, which have to stay in step with the heightfield they belong to.
TEST(flip, mirrors_a_rectangle_and_leaves_its_middle) {
    test::grid grid(rows{{1, 2, 9000, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}});
    EXPECT_TRUE(flip(grid, true, int_rect{4, 1, 0, 0}));
    EXPECT_EQ(rows_of(grid), (rows{{5, 4, 9000, 2, 1}, {10, 9, 8, 7, 6}, {11, 12, 13, 14, 15}}));
    grid.set_work_area({0, 1, 4, 2});
    // The work area limits what is written, not the axis of the flip. Rows 0 and 2 change places
    // around row 1, so row 2 takes 5 and 4, but row 0 lies outside the work area and keeps its
    // own.
    flip(grid, false, int_rect{0, 0, 1, 2});
    EXPECT_EQ(rows_of(grid), (rows{{5, 4, 9000, 2, 1}, {10, 9, 8, 7, 6}, {5, 4, 13, 14, 15}}));
    heightfield empty;
    EXPECT_FALSE(flip(empty, true));
}

// The first post takes 90 and is held to 50. The second moves a fifth of the way from 10 to 20.
// The last two aren't selected, so 90 stays although it breaks the limits.
TEST(flip, under_a_selection_each_post_takes_its_own_share) {
    test::grid grid(rows{{0, 10, 20, 90}});
    grid.select({{full, fifth, 0, 0}});
    grid.set_edit_limits({0, 50});
    flip(grid, true);
    EXPECT_EQ(rows_of(grid), (rows{{50, 12, 20, 90}}));
}

TEST(slide, takes_every_post_from_where_it_was_before) {
    constexpr int width = 5, breadth = 6;
    const int_rect part{1, 1, 3, 4};
    for (const slide_mode mode : {slide_mode::keep, slide_mode::wrap, slide_mode::fill}) {
        for (const int dx : {INT_MIN, -7, -1, 0, 2, 5, INT_MAX}) {
            for (const int dz : {INT_MIN, -13, -3, 0, 1, 4, 6}) {
                const auto expected = [&](int x, int z) {
                    // In 64 bits, because x - INT_MIN doesn't fit an int.
                    std::int64_t from_x = std::int64_t{x} - dx, from_z = std::int64_t{z} - dz;
                    if (!part.contains(x, z)) return test::rough(x, z);
                    if (mode == slide_mode::wrap) {
                        // Wrapping goes round the whole grid, not the part. The second remainder
                        // makes negative ones positive: -7 % 5 is -2, and (-2 + 5) % 5 is 3.
                        return test::rough((from_x % width + width) % width, (from_z % breadth + breadth) % breadth);
                    }
                    if (from_x >= 0 && from_x < width && from_z >= 0 && from_z < breadth) {
                        return test::rough(from_x, from_z);
                    }
                    // A source off the grid gives the fill value in fill mode; in keep mode the
                    // post stays as it was.
                    return mode == slide_mode::fill ? 7 : test::rough(x, z);
                };
                test::grid grid(width, breadth, test::rough);
                EXPECT_TRUE(slide(grid, part, dx, dz, mode, 7));
                ASSERT_EQ(rows_of(grid), rows_of(test::grid(width, breadth, expected))) << dx << ", " << dz;
            }
        }
    }
}

// Post 3 takes the 30 that post 2 held before, not the 28 it is given: 30 + (20 - 30) / 5. The
// last call returns false, as its one post isn't selected.
TEST(slide, wraps_under_a_partial_selection) {
    test::grid grid(rows{{10, 20, 30, 40, 50}});
    grid.select({{full, 0, fifth, full, 0}});
    slide(grid, whole_grid, 1, 0, slide_mode::wrap);
    EXPECT_EQ(rows_of(grid), (rows{{50, 20, 28, 30, 50}}));
    EXPECT_FALSE(slide(grid, int_rect{4, 0, 4, 0}, 1, 0, slide_mode::wrap));
}

TEST(rotation, by_multiples_of_90_degrees_is_exact_and_unclamped) {
    const test::grid grid(rows{{0, 0, 0, 0}, {0, 1, 2, 3}, {0, 4, 5, 8000}});
    const rows turned[] = {
        {{1, 2, 3}, {4, 5, 8000}}, {{4, 1}, {5, 2}, {8000, 3}}, {{8000, 5, 4}, {3, 2, 1}}, {{3, 8000}, {2, 5}, {1, 4}}};
    for (int quarters = -6; quarters <= 6; ++quarters) {
        // Adding 8 keeps the index from going negative: -6 quarters give 2, the half turn. The
        // 8000 comes through each turn unchanged.
        EXPECT_EQ(rows_of(*rotated_copy(grid, int_rect{1, 1, 3, 2}, 90 * quarters)), turned[(quarters + 8) % 4]);
    }
    EXPECT_THROW(rotated_copy(grid, whole_grid, NAN), range_error);

    const test::grid wide(32767, 1, test::rough);
    // Only the rectangle of ten posts decides the size, so a grid this long can still be turned a
    // little at a time.
    EXPECT_EQ(rotated_copy(wide, int_rect{32000, 0, 32009, 0}, 90)->size(), (int_size{1, 10}));
}

TEST(rotation, in_place_announces_the_new_size_and_can_be_turned_back) {
    test::grid grid(100, 50, test::rough);
    const rows before = rows_of(grid);
    grid.set_limits({-9000, 9000});
    grid.set_work_area({1, 1, 5, 5});
    // Attached after the limits and the work area are set, so that just the events of the rotation
    // are recorded. The limits outlive it; the work area, whose rectangle belonged to the old
    // size, is dropped.
    test::event_recorder events(grid);
    rotate(grid, 90);
    EXPECT_EQ(grid.size(), (int_size{50, 100}));
    EXPECT_EQ(events.codes, test::codes_of(heightfield_event::area_changed, heightfield_event::changed));
    EXPECT_FALSE(grid.has_work_area());
    EXPECT_EQ(grid.elevmax(), 9000);
    rotate(grid, -90);
    EXPECT_EQ(rows_of(grid), before);
}

// The corners of the turned copy lie outside the source. They get the lowest elevation, or the
// level of the border if the border is flat, even when a post inside is lower. With 2 samples each
// post averages 2 x 2 lookups, half a post apart: columns 6, 7, 7 and 7 give 6.75.
TEST(rotation, by_other_angles_looks_up_and_averages) {
    test::grid grid(11, 11, [](int x, int z) { return 100 + x + 20 * z; });
    const auto nearest = rotated_copy(grid, whole_grid, 45);
    EXPECT_EQ(nearest->size(), (int_size{15, 15}));
    EXPECT_EQ(nearest->elevation(0, 0), 100);                // the lowest elevation
    EXPECT_EQ(nearest->elevation(10, 7), 100 + 6 + 20 * 3);  // (6.41, 2.88)

    // The other three lookups are at (6.77, 2.53), (6.77, 3.23) and (7.12, 2.88).
    EXPECT_EQ(rotated_copy(grid, whole_grid, 45, 2)->elevation(10, 7), 100 + 6.75 + 20 * 3);
    // The number of samples is held between 1 and 4.
    EXPECT_EQ(rows_of(*rotated_copy(grid, whole_grid, 45, 99)), rows_of(*rotated_copy(grid, whole_grid, 45, 4)));
    EXPECT_EQ(rows_of(*rotated_copy(grid, whole_grid, 45, -1)), rows_of(*nearest));

    test::set_posts(grid, 11, 11, [](int x, int z) { return x == 5 && z == 5 ? -30 : 7; });
    EXPECT_EQ(rotated_copy(grid, whole_grid, 45)->elevation(0, 0), 7);  // the level of the border
}

TEST(mask_transforms, a_turned_mask_stays_on_its_elevations) {
    // Whole numbers, because the mask can't hold fractions. The 0 at (0, 0) is meant to fill the
    // uncovered corners as the mask does, with 0.
    const test::grid grid(40, 35, [](int x, int z) { return x + z == 0 ? 0 : std::floor(600 * test::rough(x, z)); });
    mask_map16 mask;
    mask.allocate(40, 35);
    std::ranges::copy(grid.elevations(), mask.values().begin());
    for (const double degrees : {0.0, 90.0, -180.0, 270.0, 33.0, -100.5}) {
        for (const int samples : {1, 3, 9}) {
            const auto posts = rotated_copy(grid, int_rect{2, 3, 38, 30}, degrees, samples);
            const auto weights = mask.rotated_copy({2, 3, 38, 30}, degrees, samples);
            ASSERT_EQ(weights->size(), posts->size());
            // Averaged elevations have fractions, so they are rounded before they are set against
            // the mask's whole values.
            EXPECT_TRUE(std::ranges::equal(weights->values(), posts->elevations(), {}, {}, std::roundf)) << degrees;
        }
    }
}

// The selected posts start at (1, 0), so move_to(0, -1) shifts by one left and one up. A resampled
// mask of a new size holds just 0 or full strength, while the same size keeps the values. Posts
// that leave the mask are lost and 0 comes in behind them.
TEST(mask_transforms, move_values_and_lose_what_leaves_the_mask) {
    const struct {
        std::function<void(mask_map16&)> run;
        mask_rows expected;
    } cases[] = {
        {[](auto& m) { m.shift(1, 0); }, {{0, 0, 1}, {0, 0, 3}}},
        {[](auto& m) { m.shift(-1, 1); }, {{0, 0, 0}, {1, 2, 0}}},
        {[](auto& m) { m.shift(INT_MIN, INT_MAX); }, {{0, 0, 0}, {0, 0, 0}}},
        {[](auto& m) { m.move_to(0, -1); }, {{3, 4, 0}, {0, 0, 0}}},
        {[](auto& m) { m.resize_with_offset(4, 3, 0, 1); }, {{0, 0, 0, 0}, {0, 1, 2, 0}, {0, 3, 4, 0}}},
        {[](auto& m) { m.resize_with_offset(2, 1, 0, 0); }, {{0, 1}}},
        {[](auto& m) { m.resize_resampled(6, 1); }, {{0, full, full, full, full, full}}},
        {[](auto& m) { m.resize_resampled(3, 2); }, {{0, 1, 2}, {0, 3, 4}}},
        {[](auto& m) {
             m.resample_from(m, int_rect{0, 1, 1, 1});
         },
         {{0, full, full}, {0, full, full}}},
        {[](auto& m) { m.flip(true); }, {{2, 1, 0}, {4, 3, 0}}},
        {[](auto& m) {
             m.flip(false, int_rect{0, 0, 1, 1});
         },
         {{0, 3, 2}, {0, 1, 4}}},
    };
    mask_map16 mask;
    for (const auto& [run, expected] : cases) {
        test::set_values(mask, {{0, 1, 2}, {0, 3, 4}});
        run(mask);
        EXPECT_EQ(values_of(mask), expected);
        // None of these moves touches the remembered bounds; they are still those of the mask
        // before the move.
        EXPECT_EQ(mask.selection_bounds(), (int_rect{1, 0, 2, 1}));
    }
    // An offset of 2 pushes the columns past a mask that is only 2 wide. Nothing is left, and
    // has_selection() says so.
    mask.resize_with_offset(2, 1, 2, 0);
    EXPECT_EQ(values_of(mask), (mask_rows{{0, 0}}));
    EXPECT_FALSE(mask.has_selection());
}

}  // namespace
}  // namespace quorin
