// A floating selection: lifting, landing, and the hole it leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/parts/hf_sel_floatoptions.h"
#include "foundation/errors/exceptions.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "heightfield/merge_function.h"
#include "selected_ground.h"
#include "support/throws_text.h"

using namespace quorin;
using namespace mesaform;
using namespace test;

namespace {

hf_sel_floatoptions options_of(float_method method) {
    hf_sel_floatoptions options;
    options.method = method;
    return options;
}

TEST(floating, a_float_in_place_lands_intact_on_its_own_source_and_over_the_edges) {
    const int_rect lifted{1, 1, 4, 3};
    // The offsets cover landings that overlap the source and landings that hang over every edge.
    // With dx = 3 the piece covers columns 4 to 7 of a ground that ends at column 5.
    for (int dz = -3; dz <= 3; ++dz) {
        for (int dx = -3; dx <= 3; ++dx) {
            selected_ground s(6, 5, rough);
            s.select(lifted);
            s.selection.float_in_place();
            s.selection.move_float_offset({dx, dz});
            const int_rect landing = lifted.translated(dx, dz);
            // While the piece floats, positions are asked in ground coordinates, and they may lie
            // outside the heightfield.
            EXPECT_TRUE(s.selection.is_selected_at(landing.bottom_right()));
            EXPECT_FALSE(s.selection.is_selected_at(landing.left - 1, landing.top));

            s.selection.defloat_into(merge_mode::replace);
            // The expected values come from the function and not from the ground, so an overlap
            // cannot feed landed posts back in. Posts that the piece has left keep their
            // elevation, since floating in place makes no hole.
            const grid expected(
                6, 5, [&](int x, int z) { return landing.contains(x, z) ? rough(x - dx, z - dz) : rough(x, z); });
            EXPECT_EQ(rows_of(s.ground), rows_of(expected)) << dx << ", " << dz;
            EXPECT_EQ(s.selection.size(), s.ground.size());
            EXPECT_EQ(s.selection.bounds(), landing.intersected(s.ground.extents()));
        }
    }
}

TEST(floating, defloating_is_weighted_relative_and_limited) {
    selected_ground s({{7, 100, 104, 150, 20, 10, 20}});
    set_values(s.selection, {{0, full, 32768, full, 0, 0, 0}});
    s.ground.set_limits({0, 60});
    s.selection.relative_defloat = true;
    s.selection.float_in_place();
    const selected_extent extent = s.selection.selection_extent();
    EXPECT_EQ(std::tuple(extent.lowest, extent.highest, extent.count), std::tuple(100, 150, 3u));

    const event_recorder events(s.selection);
    s.selection.set_float_offset({4, 0});
    s.selection.defloat_into(merge_mode::add);
    // The piece holds 100, 104 and 150; relative to its lowest these are 0, 4 and 50. At offset 4
    // they land on posts 4 to 6: 20 + 0, then 10 plus about half of 4, then 20 + 50 cut to the
    // limit of 60. The limit touches only posts that are written, so the 150 at post 3 stays.
    EXPECT_EQ(rows_of(s.ground), (rows{{7, 100, 104, 150, 20, float(10 + 4 * 32768 / 65535.0), 60}}));
    EXPECT_EQ(events.codes, codes_of(quorin::mask_event::selection_changed));
}

TEST(floating, a_piece_off_the_heightfield_or_cleared_leaves_no_trace) {
    // The two extremes would overflow an int if the edges of the piece were simply added to the
    // offset. Zero stands for clearing the float instead of landing it.
    for (const int distance : {3, -3, INT_MAX, INT_MIN, 0}) {
        selected_ground s({{1, 2, 3}});
        s.select({0, 0, 1, 0});
        s.selection.float_in_place();
        s.selection.move_float_offset({distance, 0});
        distance ? s.selection.defloat_into(merge_mode::add) : s.selection.clear();
        EXPECT_EQ(rows_of(s.ground), (rows{{1, 2, 3}}));
        EXPECT_EQ(picture_of(s.selection), picture{"..."});
        EXPECT_FALSE(s.selection.is_floating() || s.selection.has_selection());
    }
}

TEST(floating, the_hole_is_flattened_by_the_method) {
    using enum float_method;
    // Post 2, at 900, lies inside the bounds but is not selected. It therefore counts for highest
    // and not for selection_highest, which is 100. The levels 11 and 12 are the arguments passed
    // to float_selection below, and 13 comes from the options.
    const std::pair<float_method, float> cases[] = {
        {secondary_elev, 11},   {sea_level, 12},          {lowest, -5},       {highest, 900},
        {selection_lowest, 40}, {selection_highest, 100}, {specific_elev, 13}};
    const elevation_coordsys mapping;
    for (const auto& [method, level] : cases) {
        selected_ground s({{-5, 40, 900, 100}});
        set_values(s.selection, {{0, full, 0, 32768}});
        hf_sel_floatoptions options = options_of(method);
        options.elev.text = "13 px";
        options.bind_coordsys(&mapping);
        s.selection.float_selection(options, 11, 12);

        // The piece is the whole bounding rectangle, with the unselected 900 in it, and its offset
        // is the corner it was lifted from.
        EXPECT_EQ(s.piece(), (rows{{40, 900, 100}}));
        EXPECT_EQ(s.selection.placement(), (float_placement{.offset = {1, 0}}));
        EXPECT_EQ(s.ground.elevation(1, 0), level);
        EXPECT_EQ(s.ground.elevation(2, 0), 900);
        // The half-selected post goes half the way to the level: for sea_level, (100 + 12) / 2 =
        // 56. The tolerance is there because 32768 of 65535 is slightly more than half.
        EXPECT_NEAR(s.ground.elevation(3, 0), (100 + level) / 2, 0.01);
        EXPECT_EQ(s.ground.selection_mask(), nullptr);
    }
}

TEST(floating, failures_reach_the_caller_and_spare_the_ground) {
    selected_ground s({{1, 2, 3}});
    s.select({1, 0, 2, 0});
    EXPECT_THROW(s.selection.defloat_into(merge_mode::add), general_error);
    EXPECT_THAT([&] { s.selection.float_selection(options_of(float_method{8}), 0, 0); },
                throws_text<enum_error>("bad enum 8"));
    // A lift that fails on its method drops the selection as well, so the posts have to be
    // selected again below.
    EXPECT_FALSE(s.selection.is_floating() || s.selection.has_selection());

    s.select({1, 0, 2, 0});
    s.selection.float_in_place();
    EXPECT_THROW(s.selection.float_in_place(), general_error);
    EXPECT_THROW(s.selection.defloat_into(merge_mode{7}), code_error);
    // A landing refused for its merge mode, unlike a failed lift, leaves the piece floating.
    EXPECT_TRUE(s.selection.is_floating());
    EXPECT_EQ(rows_of(s.ground), (rows{{1, 2, 3}}));
}

TEST(floating, a_copy_has_its_own_ground_or_piece) {
    selected_ground original({{1, 2, 3}}), copy({{4, 5, 6}});
    original.select({1, 0, 2, 0});
    original.selection.float_in_place();
    copy.selection = original.selection;
    // A float in place reads the ground of the selection that holds it, so assigning must not link
    // the copy to the original's ground.
    EXPECT_EQ(&copy.selection.linked_heightfield(), &copy.ground);

    original.selection.detach_floating_piece();
    EXPECT_FALSE(copy.selection.equals(original.selection));
    copy.selection = original.selection;
    // Once detached, the linked heightfield is the piece itself. The copy keeps its 2 when the
    // original's becomes 9, and equals still holds, so it does not compare the elevations of the
    // pieces.
    original.selection.linked_heightfield().post(0, 0) = 9;
    EXPECT_EQ(copy.piece(), (rows{{2, 3}}));
    EXPECT_TRUE(copy.selection.equals(original.selection));

    copy.selection.clear();
    copy.selection.restore_floating(original.selection.placement(), {2, 1}, &original.selection.linked_heightfield());
    // Restoring brings back the placement and the elevations 9 and 3; the mask is filled
    // separately before the two can compare equal.
    copy.selection.fill_value(full);
    EXPECT_EQ(copy.piece(), (rows{{9, 3}}));
    EXPECT_TRUE(copy.selection.equals(original.selection));
}

}  // namespace
