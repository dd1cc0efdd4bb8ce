// Crop to the selected rectangle.
#include "georef/measures/ground_measure.h"
#include "support/edits_fixture.h"

namespace {

using quorin::command_result;
using crop = test::edits_fixture;
using test::full;

TEST_F(crop, keeps_the_selected_rectangle) {
    // The mask covers columns 1 to 3 and rows 1 to 2. The description names the last post rather
    // than the one after it, so the width is 3 - 1 + 1 = 3.
    expect_macros({{"crop",
                    {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}},
                    {{6, 7, 8}, {10, 11, 12}},
                    "Crop Heightfield",
                    "Crop heightfield to (1, 1) - (3, 2), 3 x 2 pixels",
                    {{0, 0, 0, 0}, {0, full, full, full}, {0, full, full, full}}}});
}

TEST_F(crop, posts_keep_their_places_on_the_ground) {
    // The spacing in z is negative, so the origin must move by signed steps: x becomes 1000 + 10 *
    // 30 = 1300 and z becomes 5000 - 5 * 30 = 4850.
    document.coordsys()->set_spacing_x(30);
    document.coordsys()->set_spacing_z(-30);
    document.coordsys()->set_origin_x(1000);
    document.coordsys()->set_origin_z(5000);
    document.sync_coordsys();
    test::select(document, {10, 5, 19, 14});

    EXPECT_EQ(run("edit.crop"), command_result::done);
    EXPECT_THAT(document.coordsys()->get_geotransform(),
                testing::Pointwise(testing::DoubleEq(), {1300, 30, 0, 4850, 0, -30}));
    // The new first post is the one that was at column 10, row 5.
    EXPECT_NEAR(document.elevation_mapping()->to_real(document.hf.elevation(0, 0)), test::rough(10, 5), 1e-3);
    EXPECT_FALSE(document.selection.has_selection());
    // The mask must shrink with the grid, to 10 x 10, even though nothing is selected any more.
    EXPECT_EQ(document.selection.extents(), quorin::int_rect::of_size(10, 10));
    // The gridlines start at the first post of the cropped grid.
    EXPECT_EQ(mesaform::ground_measure(document.gridlines.origin_x, document.coordsys())
                  .to_pixel_position(quorin::ground_axis::x),
              0);
}

TEST_F(crop, takes_only_a_fully_selected_rectangle) {
    EXPECT_FALSE(state_of("edit.crop").enabled);
    test::select_and_float(document, {1, 1, 4, 4});
    EXPECT_FALSE(state_of("edit.crop").enabled);

    // A single row is too small. Inside the rectangle each weight must be full: one step less at
    // one post, or an even 9 throughout, makes it irregular.
    const std::pair<test::mask_rows, std::string> cases[] = {
        {{{full, full}, {0, 0}}, "the selection rectangle is too small."},
        {{{full, full}, {full, full - 1}}, "the selection is irregular."},
        {{{9, 9}, {9, 9}}, "the selection is irregular."},
    };
    for (const auto& [weights, reason] : cases) {
        const std::string error = "the heightfield cannot be cropped, because " + reason;
        test::set_terrain(document, {{1, 2}, {3, 4}}, weights);
        // Drops the messages of the previous case, so that exactly one is left to compare.
        user.clear();
        run("edit.crop");
        EXPECT_THAT(user.texts(), testing::ElementsAre("Error occurred: " + error));
        expect_rejected({{"crop", error}});
    }
}

}  // namespace
