// Water Level and the work area.
#include "support/edits_fixture.h"

namespace {

using namespace mesaform;
using quorin::int_rect;
using testing::HasSubstr;

using water_level = test::edits_fixture;

// Three openings of one dialog: a new level, the same level in another unit, and one that is
// refused. The journal position stays at 0 after the second because 5500 cm equals the 55 m
// already set.
TEST_F(water_level, the_dialog_shows_the_span_and_sets_the_level_as_typed) {
    test::set_terrain(document, {{-3, 10, 40}});
    user.expect("Water Level", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.shows("The heightfield currently spans\n-3 m to 40 m."));
        dialog.set("Water level", "55 m").ok();
    });
    const std::string log = log_of("edit.water_level");
    // The log holds the level as it was typed, unit included.
    EXPECT_THAT(log, HasSubstr("water_dialog::DoDataExchange(Closing)\n\tm_emLevel = 55 m\n"));
    EXPECT_FLOAT_EQ(document.water_level(), 55) << "above the span is kept";
    // The text is kept beside the number, so both are checked here and again after the refused
    // input.
    EXPECT_EQ(document.water.main_elev.text, "55 m");
    EXPECT_EQ(last_edit().title, "Change Water Level");
    EXPECT_EQ(document.journal.position(), 0);

    user.expect("Water Level", [](test::dialog_driver& dialog) { dialog.set("Water level", "5500 cm").ok(); });
    EXPECT_EQ(run("edit.water_level"), quorin::command_result::done);
    EXPECT_EQ(document.journal.position(), 0) << "the same level in another unit is no change";

    // A level that cannot be read keeps the dialog open on it, and changes nothing.
    user.expect("Water Level", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.set("Water level", "3 degrees").refusal(), "Unknown unit label");
        dialog.cancel();
    });
    run("edit.water_level");
    EXPECT_FLOAT_EQ(document.water_level(), 55);
    EXPECT_EQ(document.water.main_elev.text, "55 m");
}

using work_area = test::edits_fixture;

TEST_F(work_area, keeps_filters_inside_it_and_takes_its_corners_in_either_order) {
    const test::rows ground{{0, 10, 30}, {1, 2, 3}};
    // Every post of the ground lies between 0 and 100 m, so each one that the filter reaches
    // becomes 50 and the others show where the work area ends.
    const std::string flatten = R"(replace span "0 m" "100 m" with "50 m" "50 m")";
    // Both corners belong to the area: 1, 0 to 2, 0 changes columns 1 and 2 of the first row.
    // Reversed corners are sorted, as the description "1, 0 - 2, 1" shows. An area that covers the
    // whole 3 x 2 grid limits nothing, so setting it counts as removing the work area.
    expect_macros({
        {"set_work_area from \"1 px\" \"0 px\" to \"2 px\" \"0 px\"\n" + flatten, ground, {{0, 50, 50}, {1, 2, 3}}},
        {"set_work_area from \"2 px\" \"1 px\" to \"1 px\" \"0 px\"\n" + flatten, ground, {{0, 50, 50}, {1, 50, 50}}},
        {"set_work_area from \"2 px\" \"1 px\" to \"1 px\" \"0 px\"", ground, ground, "Set Work Area",
         "Set work area to 1, 0 - 2, 1"},
        {"set_work_area from \"0 px\" \"0 px\" to \"2 px\" \"1 px\"", ground, ground, "Remove Work Area",
         "Remove work area"},
    });
    expect_rejected({{"set_work_area from \"1 px\" \"0 px\"", "argument not found"}});
}

// One command does both jobs: a selection makes it set the area, and with none it offers to remove
// the area that is there. With neither it is disabled.
TEST_F(work_area, the_command_takes_the_selection_and_without_one_removes_it) {
    test::set_terrain(document, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}});
    EXPECT_FALSE(state_of("edit.work_area").enabled) << "nothing selected and no work area";
    // The rectangle is given by its first and last column and row, both included, and becomes the
    // work area unchanged.
    test::select(document, {1, 0, 2, 1});
    EXPECT_EQ(state_of("edit.work_area").text, "Set Wor&k Area");
    EXPECT_EQ(run("edit.work_area"), quorin::command_result::done);
    EXPECT_TRUE(document.hf.has_work_area());
    EXPECT_EQ(document.hf.work_area(), (int_rect{1, 0, 2, 1}));

    // Only the selection goes; the work area stays and now decides the text of the command.
    test::macro("select_none")(document);
    const auto command = state_of("edit.work_area");
    EXPECT_EQ(command.text, "Remove Wor&k Area");
    EXPECT_TRUE(command.enabled);
    EXPECT_EQ(run("edit.work_area"), quorin::command_result::done);
    EXPECT_FALSE(document.hf.has_work_area());
    EXPECT_EQ(last_edit().title, "Remove Work Area");

    // Undo brings the work area back, so there is one to remove when the selection is floated
    // below, and the command is still disabled.
    document.undo();
    EXPECT_EQ(document.hf.work_area(), (int_rect{1, 0, 2, 1}));
    test::select_and_float(document, {0, 0, 1, 1});
    EXPECT_FALSE(state_of("edit.work_area").enabled);
}

}  // namespace
