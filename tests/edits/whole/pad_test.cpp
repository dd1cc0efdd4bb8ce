// Pad: growing the grid and filling around the old posts.
#include <QTest>
#include <QWidget>

#include "settings/user_elevs.h"
#include "support/edits_fixture.h"

namespace {

using mesaform::user_elevations;
using quorin::command_result;
using test::dialog_driver;
using testing::ElementsAre;
using testing::Pointwise;
using pad = test::edits_fixture;

// Shared by the cases where a size can be read but cannot be used, whether it is too small or too
// large.
constexpr char invalid_sizes[] = "invalid sizing arguments for 'pad' command";

// Gives both axes the same positive spacing. The journal is cleared last, so that undoing in a
// test reaches back only to the edits that the test makes.
void set_spacing(mesaform::doc& document, double spacing, double origin_x, double origin_z) {
    document.coordsys()->set_spacing_x(spacing);
    document.coordsys()->set_spacing_z(spacing);
    document.coordsys()->set_origin_x(origin_x);
    document.coordsys()->set_origin_z(origin_z);
    document.sync_coordsys();
    document.clear_undo_buffer();
}

TEST_F(pad, macro_places_the_old_posts_and_fills_around_them) {
    // New posts take the secondary elevation, so 7 marks them in the expected grids.
    user_elevations().secondary.text = "7 m";
    // Without an alignment the old posts stay in the north-west corner. In the middle an odd
    // remainder goes to the east: from 2 to 5 columns there are 3 new ones, 1 before and 2 after.
    // Metres are converted to posts, and a percentage with "to" is of the present size, so 200% of
    // 2 columns is 4.
    expect_macros({
        {R"(pad by "1 px" "1 px")",
         {{1, 2}, {3, 4}},
         {{1, 2, 7}, {3, 4, 7}, {7, 7, 7}},
         "Pad heightfield",
         "Pad heightfield by 1 px by 1 px"},
        {R"(pad to "5 px" "3 px" alignment_x middle alignment_z south)",
         {{1, 2}},
         {{7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}, {7, 1, 2, 7, 7}},
         "",
         "Pad heightfield to 5 px by 3 px"},
        {R"(pad to "3 m" "2 m" alignment_x east alignment_z middle include_coordsys false)",
         {{1, 2}, {3, 4}},
         {{7, 1, 2}, {7, 3, 4}}},
        {R"(pad to "200%" "100%")", {{1, 2}}, {{1, 2, 7, 7}}},
    });
    // The setting is not part of the document, so it is put to zero for the tests that expect new
    // posts at 0.
    user_elevations().secondary.text = "0 px";
}

TEST_F(pad, new_posts_keep_the_elevation_that_was_secondary_when_it_was_set_up) {
    user_elevations().secondary.text = "7 m";
    test::set_terrain(document, {{1}, {2}});
    test::macro(R"(pad by "1 px" "0 px")")(document);
    // Changed between the edit and its Redo: the 7 must come from the edit itself, since reading
    // the setting again would give -3.
    user_elevations().secondary.text = "-3 m";
    document.undo();
    document.redo();
    test::expect_elevations(document, {{1, 7}, {2, 7}});
    user_elevations().secondary.text = "0 px";
}

TEST_F(pad, macro_refuses_sizes_that_are_too_small_or_too_large) {
    // "to" is refused if either side would shrink, and "by" if it is negative. The limit applies
    // to the resulting size, so 32752 more rows are too many once the present ones are added. The
    // size with 21 digits fits no integer type and must end in the same message, not in a wrapped
    // number. North is no value for the x axis, and degrees do not convert to posts.
    expect_rejected({
        {R"(pad to "10 px" "16 px")", invalid_sizes},
        {R"(pad to "24 px" "10 px")", invalid_sizes},
        {R"(pad by "-5 px" "0 px")", invalid_sizes},
        {R"(pad by "0 px" "32752 px")", invalid_sizes},
        {R"(pad to "32768 px" "16 px")", invalid_sizes},
        {R"(pad by "100000000000000000000 px" "0 px")", invalid_sizes},
        {R"(pad "30 px" "30 px")", "argument not found"},
        {R"(pad to "30 px" "30 px" alignment_x north)", "symbolic constant (enum) error"},
        {R"(pad to "30 deg" "30 px")", "unknown unit label"},
    });
    EXPECT_TRUE(document.journal.empty());
}

// The extents run from the first post to the last: ten posts 10 m apart span 90 m.
TEST_F(pad, coordinate_system_grows_with_the_grid_or_keeps_its_extents) {
    test::make_rough(document, 100, 100);
    set_spacing(document, 10, 1000, 5000);

    // The dialog centres the old posts unless told otherwise: 20 more each way put 10 before them.
    // The origin therefore moves back by 10 * 10 m, to 900 and 4900, and the extent becomes 119 *
    // 10 = 1190 m.
    user.expect("Pad Heightfield", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Width"), "100 px");
        dialog.set("Width", "120 px").set("Breadth", "120 px").ok();
    });
    EXPECT_EQ(run("edit.pad"), command_result::done);
    EXPECT_EQ(document.hf.size(), (quorin::int_size{120, 120}));
    EXPECT_THAT(document.coordsys()->get_geotransform(), Pointwise(testing::DoubleEq(), {900, 10, 0, 4900, 0, 10}));
    EXPECT_DOUBLE_EQ(document.coordsys()->extent_x(), 1190);
    // The old first post now lies behind the 10 new columns and rows.
    EXPECT_NEAR(document.elevation_mapping()->to_real(document.hf.elevation(10, 10)), test::rough(0, 0), 1e-3);
    EXPECT_EQ(last_edit().description, "Pad heightfield to 120 px by 120 px");

    // Back to 100 x 100 with the old coordinate system, which the second half starts from.
    document.undo();
    user.expect("Pad Heightfield", [](dialog_driver& dialog) {
        // Relative makes the two sizes additions, so a breadth of 0 px means no new rows.
        dialog.set("Relative", true).set("Width", "10 px").set("Breadth", "0 px");
        dialog.set("Also enlarge the coordinate system's extents", false).ok();
    });
    EXPECT_EQ(run("edit.pad"), command_result::done);
    EXPECT_EQ(document.hf.size(), (quorin::int_size{110, 100}));
    EXPECT_DOUBLE_EQ(document.coordsys()->origin_x(), 1000);
    // The extent stays at 99 * 10 = 990 m although there are 110 columns, so the posts move closer
    // together, to 990 / 109 or about 9.08 m.
    EXPECT_DOUBLE_EQ(document.coordsys()->extent_x(), 990);
    EXPECT_DOUBLE_EQ(document.coordsys()->extent_z(), 990);

    // Covers both treatments of the coordinate system; the second pad starts from the result of
    // the first.
    test::expect_exact_undo({test::macro(R"(pad to "120 px" "130 px" alignment_x middle alignment_z middle)"),
                             test::macro(R"(pad by "3 px" "1 px" include_coordsys false)")},
                            [](mesaform::doc& fresh) {
                                test::make_rough(fresh, 100, 100);
                                set_spacing(fresh, 10, 1000, 5000);
                            });
}

TEST_F(pad, dialog_checks_the_size_and_shows_what_it_costs) {
    test::make_rough(document, 200, 100);
    // A refusal leaves the dialog open, so one opening goes through all the bad sizes before the
    // good one at the end.
    user.expect("Pad Heightfield", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("New res."), "200 x 100 px");
        EXPECT_EQ(dialog.set("Width", "100 px").refusal(), "Please specify a larger width.");
        // A number without a unit counts posts, here and in the final "201".
        EXPECT_EQ(dialog.set("Width", "200 px").set("Breadth", "99").refusal(), "Please specify a larger breadth.");
        EXPECT_EQ(dialog.set("Width", "40000 px").set("Breadth", "100 px").refusal(),
                  "The heightfield's surface area is too large.");
        // The refusal takes the user back to the field to correct.
        EXPECT_TRUE(dialog.has_focus("Width"));
        // As an addition -5 px can be read, but it would shrink the grid. The labels show this at
        // once, before OK is tried.
        dialog.set("Relative", true).set("Width", "-5 px").set("Breadth", "0 px");
        EXPECT_EQ(dialog.text("New res."), "Invalid");
        EXPECT_EQ(dialog.text("File size"), "Invalid");
        EXPECT_EQ(dialog.refusal(), "Please specify a positive width.");
        // Relative percentages are added to the present size: 200 + 300 = 500 and 100 + 150 = 250.
        // Taken as absolute below, the same entries give 300 x 150.
        dialog.set("Width", "150%").set("Breadth", "150%");
        EXPECT_EQ(dialog.text("New res."), "500 x 250 px");
        dialog.set("Relative", false);
        EXPECT_EQ(dialog.text("New res."), "300 x 150 px");
        EXPECT_NE(dialog.text("Memory usage"), "Invalid");
        // A unit that is not known makes the label invalid too, just as a size out of range does.
        dialog.set("Width", "1 furlong");
        EXPECT_EQ(dialog.text("New res."), "Invalid");
        dialog.set("Width", "201").set("Breadth", "100 px").ok();
    });
    EXPECT_THAT(log_of("edit.pad"), testing::HasSubstr("hf_pad_dialog::DoDataExchange(Closing)\n"));
    EXPECT_EQ(document.hf.size(), (quorin::int_size{201, 100}));
    EXPECT_EQ(last_edit().title, "Pad heightfield");
    // Centred, the odd column goes to the east.
    EXPECT_NEAR(document.elevation_mapping()->to_real(document.hf.elevation(0, 0)), test::rough(0, 0), 1e-3);
    // The one added column is column 200, filled with the secondary elevation of zero.
    EXPECT_EQ(document.hf.elevation(200, 0), 0);
}

TEST_F(pad, placement_grid_chooses_where_the_old_posts_go) {
    test::set_terrain(document, {{1, 2}, {3, 4}});
    user.expect("Pad Heightfield", [](dialog_driver& dialog) {
        QWidget& grid = dialog.control("Placement");
        // Five pixels in from the corner, which lies in the south-east cell; the new row and
        // column then come before the old posts.
        const QPoint south_east(grid.width() - 5, grid.height() - 5);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, south_east);
        dialog.set("Width", "3 px").set("Breadth", "3 px").ok();
    });
    EXPECT_EQ(run("edit.pad"), command_result::done);
    test::expect_elevations(document, {{0, 0, 0}, {0, 1, 2}, {0, 3, 4}});

    test::set_terrain(document, {{1, 2}, {3, 4}});
    user.expect("Pad Heightfield", [](dialog_driver& dialog) {
        QWidget& grid = dialog.control("Placement");
        // The keys go to the grid only while it has the focus.
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Up);
        QTest::keyClick(&grid, Qt::Key_Right);
        // One step more than there are cells to the east: the choice stays in the last column and
        // does not wrap round to the west, which would put the new column on the other side.
        QTest::keyClick(&grid, Qt::Key_Right);
        dialog.set("Width", "3 px").set("Breadth", "3 px").ok();
    });
    EXPECT_EQ(run("edit.pad"), command_result::done);
    test::expect_elevations(document, {{0, 1, 2}, {0, 3, 4}, {0, 0, 0}});
}

TEST_F(pad, a_unit_that_does_not_convert_is_reported) {
    // Degrees can be read as a measure, so the dialog lets them pass. They fail only when the
    // command turns them into posts, hence a failed result instead of a refusal.
    user.expect("Pad Heightfield", [](dialog_driver& dialog) { dialog.set("Width", "30 deg").ok(); });
    EXPECT_EQ(run("edit.pad"), command_result::failed);
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: unknown unit label"));
    EXPECT_TRUE(document.journal.empty());
}

TEST_F(pad, an_unchanged_size_or_a_selection_does_nothing) {
    // Confirming the size shown is a success that adds no edit to the journal.
    user.expect_ok("Pad Heightfield");
    EXPECT_EQ(run("edit.pad"), command_result::done);
    EXPECT_TRUE(document.journal.empty());

    // The selection is reported before the dialog would open, so no dialog is expected here.
    test::select(document, {1, 1, 2, 2});
    user.clear();
    run("edit.pad");
    EXPECT_THAT(user.texts(), ElementsAre("There is a heightfield selection present. Please remove it before "
                                          "attempting to pad the heightfield."));
    EXPECT_TRUE(document.journal.empty());
}

}  // namespace
