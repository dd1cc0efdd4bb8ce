// The selection mask: its bounds, modes and shapes.
#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/progress_reporter.h"
#include "foundation/system/strips.h"
#include "heightfield/masks/round_footprint.h"
#include "support/grids.h"

namespace quorin {
namespace {

using test::mask_rows;
using test::picture;
using test::picture_of;
using test::values_of;

// Draws the ellipse that fills the area on a fresh mask and returns it as a picture. The area may
// reach far beyond the mask, in which case the picture is a cut-out of the larger ellipse.
picture ellipse(int width, int height, const int_rect& area) {
    mask_map16 mask;
    mask.allocate(width, height);
    mask.select_shape(area, true);
    return picture_of(mask);
}

// Selecting a shape changes the values but leaves the mask without a known selection, its bounds
// being the whole extents, until update_selection() looks for them. That call sends the one event
// recorded here; fill(), set_value() and select_shape() send none.
TEST(selection_mask, keeps_its_bounds_until_it_is_updated) {
    mask_map16 mask;
    mask.allocate(6, 7);
    const test::event_recorder events(mask);
    mask.fill(0.5);
    EXPECT_TRUE(mask.has_selection());
    mask.set_value(4, 1, 9);
    EXPECT_EQ(mask.differing_bounds(32768), (int_rect{4, 1, 4, 1}));

    mask.select_shape({3, 5, 3, 5});
    EXPECT_FALSE(mask.has_selection());
    EXPECT_EQ(mask.bounds(), mask.extents());
    mask.update_selection();
    EXPECT_TRUE(mask.has_selection());
    EXPECT_EQ(mask.bounds(), (int_rect{3, 5, 3, 5}));
    EXPECT_EQ(events.codes, test::codes_of(mask_event::selection_changed));
    EXPECT_TRUE(mask.is_selected(3, 5));
    // Column 9 is off the mask. Without a check of the range it would be read as the selected
    // post, since 4 * 6 + 9 = 5 * 6 + 3.
    EXPECT_FALSE(mask.is_selected(9, 4));
}

// The first shape replaces the full mask and is cut to columns 0 to 2 of rows 0 and 1. The second
// adds a single post, and the third takes column 0 away.
TEST(selection_mask, combines_shapes_by_its_mode) {
    mask_map16 mask;
    mask.allocate(6, 3);
    mask.fill(1);
    mask.select_shape({-5, -5, 2, 1});
    mask.set_mode(selection_mode::add);
    mask.select_shape({4, 1, 4, 1});
    mask.set_mode(selection_mode::subtract);
    mask.select_shape({0, 0, 0, 9});
    EXPECT_EQ(picture_of(mask), (picture{".##...", ".##.#.", "......"}));

    // rectify() fills the bounds of the selection, which have to be found first: here columns 1 to
    // 4 of rows 0 and 1. It also sets the mode back to replace.
    mask.update_selection();
    mask.rectify();
    EXPECT_EQ(picture_of(mask), (picture{".####.", ".####.", "......"}));
    EXPECT_EQ(selection_mode_name(mask.mode()), "replace");
}

// An area of equal sides gives the same disc as a hard brush of that side: the 6 x 6 one starts
// its rows at 2, 1 and 0. The 16 x 16 area at (-8, -10) shows its columns 8 to 15 and rows 10 to
// 15, so the last row keeps 8 - 5 = 3 posts.
TEST(selection_mask, ellipses_are_stretched_footprints) {
    EXPECT_EQ(ellipse(2, 1, {1, 0, 1, 0}), picture{".#"});
    EXPECT_EQ(ellipse(4, 2, {0, 0, 3, 1}), (picture{".##.", ".##."}));
    EXPECT_EQ(ellipse(6, 4, {0, 0, 5, 5}), (picture{"..##..", ".####.", "######", "######"}));
    EXPECT_EQ(ellipse(3, 4, {0, 0, 2, 7}), (picture{".#.", ".#.", ".#.", "###"}));
    EXPECT_EQ(ellipse(8, 6, {-8, -10, 7, 5}),
              (picture{"########", "#######.", "#######.", "######..", "#####...", "###....."}));
    // The sides are 4000000001 long, more than an int holds, so the arithmetic has to be wider.
    EXPECT_EQ(ellipse(2, 1, {-2000000000, -2000000000, 2000000000, 2000000000}), picture{"##"});

    const int cut_from_top_rows_of_15[] = {6, 4, 2, 2, 1, 1, 0};
    for (int y = 0; const int cut : cut_from_top_rows_of_15) {
        // x counts from the right edge here, which checks the mirror image of the rows that the
        // brush tests read from the left.
        for (int x = 0; x < 8; ++x) EXPECT_EQ(in_round_footprint(15, 14 - x, y), x >= cut) << x << ", " << y;
        ++y;
    }
}

// The points run round the outer square and on into the inner one in the same direction. The hole
// appears because crossings are counted as odd or even, and the line from (0, 0) to (1, 1) is
// cancelled by the closing line back. Edges at 4 and 3 are left out, so the outer square covers 0
// to 3 and the hole 1 to 2.
TEST(selection_mask, polygons_leave_out_their_right_and_bottom_edges) {
    mask_map16 mask;
    mask.allocate(5, 5);
    std::vector<int_point> points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}};
    mask.select_polygon(points);
    EXPECT_EQ(picture_of(mask), (picture{"####.", "#..#.", "#..#.", "####.", "....."}));
    EXPECT_THROW(mask.select_polygon(std::span(points).first(1)), gdi_error);
}

TEST(selection_mask, knows_when_its_strength_is_uniform) {
    mask_map16 mask;
    test::set_values(mask, {{0, 40000, 65535}});
    EXPECT_EQ(mask.uniform_value(), 0);
    // The argument is the share taken away: 65535 * 0.75 is 49151. Each selected value is set to
    // that whatever it was, 40000 too, and zeros stay.
    mask.set_opacity(25);
    EXPECT_EQ(values_of(mask), (mask_rows{{0, 49151, 49151}}));
    // This post lies outside the known bounds, which set_value() doesn't widen. single_value()
    // therefore misses it, while uniform_value() finds two different strengths and answers 0.
    mask.set_value(0, 0, 5);
    EXPECT_EQ(mask.single_value(), 49151);  // looks only inside the bounds
    EXPECT_EQ(mask.uniform_value(), 0);
    mask.fill(0);
    EXPECT_FALSE(mask.single_value());
    mask.set_value(1, 0, 65535);
    // Zeros don't spoil uniformity; only the strengths above 0 are compared.
    EXPECT_EQ(mask.uniform_value(), 65535);
}

TEST(selection_mask, is_copied_and_cropped) {
    mask_map16 mask, copy;
    EXPECT_TRUE(mask.equals(copy));
    test::set_values(mask, {{0, 0, 0}, {0, 1, 2}, {0, 0, 3}});
    mask.set_mode(selection_mode::add);
    copy.assign_mask(mask);
    EXPECT_TRUE(copy.equals(mask));
    EXPECT_EQ(copy.mode(), selection_mode::add);
    // Cropping to the full extents keeps the values but forgets the selection, so the copy no
    // longer equals the mask until it is updated.
    copy.crop_to_rect(copy.extents());
    EXPECT_EQ(values_of(copy), values_of(mask));
    EXPECT_FALSE(copy.equals(mask) || copy.has_selection());

    mask.crop_to_selection();
    EXPECT_EQ(values_of(mask), (mask_rows{{1, 2}, {0, 3}}));
    // The crop moves the values but not the remembered bounds, which still use the coordinates
    // from before.
    EXPECT_EQ(mask.selection_bounds(), (int_rect{1, 1, 2, 2}));

    // Four words for nine posts: the rest become 0. The rectangle copied next lands at (2, 1), and
    // its second column falls off the right edge.
    copy.set_from_words(std::vector<std::uint16_t>{7, 8, 9, 6});
    copy.copy_rect_from(mask, mask.extents(), {2, 1});
    EXPECT_EQ(values_of(copy), (mask_rows{{7, 8, 9}, {6, 0, 1}, {0, 0, 0}}));
}

// A mask of another size is copied into fresh storage that nobody has cleared, the padding after its last row too; the
// copy reports on the way, and one that is stopped leaves the mask as it was.
TEST(selection_mask, a_copy_of_another_size_is_whole_or_not_made) {
    for (const int_size shape : {int_size{1, 700}, int_size{700, 1}, int_size{3, 5}, int_size{301, 199}}) {
        // Three strips make the rows split unevenly, and a mask one row high can't be split into
        // three at all.
        const forced_strip_count three_strips(3);
        mask_map16 mask;
        mask.allocate(shape.width, shape.height);
        for (int y = 0; y < shape.height; ++y) {
            // Starting from 1 keeps each value above 0, so a post that was skipped is bound to
            // differ from a cleared one.
            for (int x = 0; x < shape.width; ++x) mask.set_value(x, y, static_cast<std::uint16_t>(1 + x + 7 * y));
        }
        mask.set_mode(selection_mode::subtract);
        mask.update_selection_quietly();
        mask_map16 copy;
        int reports = 0;
        progress_reporter counting([&](float) { ++reports; });
        copy.assign_mask(mask, &counting);
        EXPECT_TRUE(copy.equals(mask) && std::ranges::equal(copy.data(), mask.data())) << shape.width;
        EXPECT_EQ(copy.mode(), selection_mode::subtract);
        EXPECT_GE(reports, 1);
    }

    // One strip reports as often in every run.
    const forced_strip_count one_strip(1);
    mask_map16 tall;
    tall.allocate(64, 300);
    tall.fill_value(9);
    int reports = 0;
    progress_reporter counting([&](float) { ++reports; });
    mask_map16 counted;
    // A first copy that runs to its end counts the reports. At least two are needed, so that the
    // loop below also stops a copy after its first report.
    counted.assign_mask(tall, &counting);
    ASSERT_GE(reports, 2);
    for (int stop_at = 1; stop_at <= reports; ++stop_at) {
        mask_map16 kept;
        test::set_values(kept, {{1, 2}, {3, 0}});
        // Measured once the kept mask has its storage, so the comparison after the exception shows
        // that the storage for the new copy was given back.
        const std::size_t held_before = memory_manager::instance().total_bytes();
        int heard = 0;
        progress_reporter cancel([&](float) {
            if (++heard == stop_at) throw user_cancelled_process();
        });
        EXPECT_THROW(kept.assign_mask(tall, &cancel), user_cancelled_process) << stop_at;
        EXPECT_EQ(values_of(kept), (mask_rows{{1, 2}, {3, 0}})) << stop_at;
        EXPECT_EQ(memory_manager::instance().total_bytes(), held_before) << stop_at;
    }
}

// A copy is the other's every byte, the padding after the last row included, whether it lands in a mask of that size
// or of another; and a fill writes every value, however the rows are shared out.
TEST(selection_mask, a_copy_takes_every_byte_and_a_fill_every_value) {
    mask_map16 mask;
    test::set_values(mask, {{1, 0, 2}, {0, 3, 0}, {4, 0, 5}});
    // Nine values take 18 bytes, rounded up to 20. Inverting turns the last two into 0xFF, a
    // pattern that a copy of the values alone would miss.
    mask.invert();  // the two bytes that pad nine values to a multiple of four as well
    ASSERT_EQ(mask.data().size(), 20u);
    ASSERT_EQ(mask.data()[19], 0xFF);
    // The first landing size matches and can keep its storage; the second has to be replaced.
    for (const int_size landing : {int_size{3, 3}, int_size{2, 2}}) {
        mask_map16 copy;
        copy.allocate(landing.width, landing.height);
        copy.assign_mask(mask);
        EXPECT_TRUE(std::ranges::equal(copy.data(), mask.data())) << landing.width;
    }

    for (const int strips : {1, 3}) {
        const forced_strip_count count(strips);
        for (const int_size shape : {int_size{1, 700}, int_size{700, 1}, int_size{301, 199}}) {
            mask_map16 filled;
            filled.allocate(shape.width, shape.height);
            filled.fill_value(7);
            // The count of 7s is set against values(), and its size against the cells of the
            // shape, so padding can't hide a post that was left out.
            EXPECT_EQ(std::ranges::count(filled.values(), 7), std::ssize(filled.values())) << shape.width;
            EXPECT_EQ(filled.values().size(), shape.cell_count());
        }
    }
}

}  // namespace
}  // namespace quorin
