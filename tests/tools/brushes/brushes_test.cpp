// What each brush does to the ground.
#include <gmock/gmock.h>

#include "brush_fixture.h"
#include "edits/edit_commands.h"
#include "settings/prefs.h"
#include "settings/user_elevs.h"
#include "support/edits_fixture.h"
#include "ui/status/status_text.h"

namespace {

using namespace mesaform;
using testing::HasSubstr;

// The levels belong to the program and not to a document, so they hold for strokes on any document
// until set again.
void set_user_levels(const char* primary, const char* secondary) {
    user_elevations().primary.text = primary;
    user_elevations().secondary.text = secondary;
}

// A copied post tells where it came from: column 12 of row 11 holds 562. Values do repeat past
// column 49, as column 50 of row 0 equals column 0 of row 1.
float numbered(int column, int row) {
    return static_cast<float>(column + 50 * row);
}

using brushes = test::brush_fixture;

TEST_F(brushes, dig_reverses_only_with_the_preference) {
    start_brush(tool_id::dig, 9);
    // Without the preference the right button leaves no edit, and a barrel button held during a
    // left stroke does not turn digging into raising.
    stroke({{20, 20}}, true);
    EXPECT_FALSE(document.journal.can_undo());
    stroke({{20, 20, 1, MSF_DEVICE_BARREL_BUTTON_1}});
    EXPECT_EQ(at(20, 20), -0.5f);
    EXPECT_NEAR(at(23, 20), -0.5 * 0.587785, 1e-5);  // the cosine of three fifths of a right angle

    preferences().dig_raise_tools.second_button_reverses = true;
    // Now the right button raises, and the edit is titled by what was done, not by the tool
    // selected.
    drag({{40, 40}}, Qt::RightButton);
    EXPECT_EQ(at(40, 40), 0.5f);
    EXPECT_EQ(last_edit().title, "Raise Tool");
}

TEST_F(brushes, flatten_chooses_its_target_dab_by_dab) {
    set_user_levels("100 px", "-20 px");
    start_brush(tool_id::flatten, 9);
    // The first two dabs both cover column 10 and go half of the way to 100: 0, 50, 75. The barrel
    // button sends the third dab to the secondary level.
    stroke({{10, 10, 0.5f}, {11, 10, 0.5f}, {30, 10, 1, MSF_DEVICE_BARREL_BUTTON_1}});
    EXPECT_EQ(at(10, 10), 75);
    EXPECT_EQ(at(33, 10), -20);

    // The box brings in a falloff: three heixels out of five leaves 1 - 3/5, and 0.4 of -20 is -8.
    click_check_box();
    drag({{30, 30}}, Qt::RightButton);
    EXPECT_FLOAT_EQ(at(33, 30), -8);
}

TEST_F(brushes, tween_aims_by_pressure_and_mode) {
    set_user_levels("100 px", "0 px");
    start_brush(tool_id::tween, 1);
    struct tween_case {
        const char* mode;
        float pressure;
        float expected;
    };
    // Pressure sets a level between the two. "Up" at 0.25 aims at 25, below the ground's 50, and
    // so changes nothing. "Down" counts from the top: 0.25 aims at 75 and changes nothing, 0.75
    // aims at 25.
    for (const auto& [mode, pressure, expected] : {tween_case{"Up and down", 0.25f, 25},
                                                   {"Up", 0.25f, 50},
                                                   {"Up", 1, 100},
                                                   {"Down", 0.25f, 50},
                                                   {"Down", 0.75f, 25}}) {
        shape_ground([](int, int) { return 50.0f; });
        choose_in_list(1, mode);
        stroke({{5, 5, pressure}});
        EXPECT_EQ(at(5, 5), expected) << mode << " at " << pressure;
    }
}

TEST_F(brushes, blur_and_sharpen_use_the_ground_from_before_the_dab) {
    shape_ground([](int column, int row) { return column == row && column % 20 == 0 ? 100.0f : 0.0f; });
    start_brush(tool_id::blur, 2);  // all ones, from the heixel before the centre
    EXPECT_EQ(panel.windowTitle(), "Blur/Sharpen Tool Settings");
    // The weights are 1 for the post, 0.9854 for its four sides and 0.5366 for its four corners,
    // 7.088 in all. Had (20, 20) been blurred in place first, its neighbours would draw on 14.1
    // and not 100. At the ground's corner the sum takes in just the posts that exist.
    stroke({{21, 21}, {0, 0}});
    EXPECT_NEAR(at(20, 20), 100 / 7.088, 1e-4);
    EXPECT_NEAR(at(21, 20), 98.54 / 7.088, 1e-4);
    EXPECT_NEAR(at(21, 21), 53.66 / 7.088, 1e-4);
    EXPECT_NEAR(at(0, 0), 100 / (1 + 2 * 0.9854 + 0.5366), 1e-4);

    // Sharpening adds a fifth of the difference between a post and its blur, here 85.9 / 5.
    stroke({{40, 40}}, true);
    EXPECT_NEAR(at(40, 40), 100 + (100 - 100 / 7.088) / 5, 1e-4);
    EXPECT_EQ(last_edit().title, "Sharpen Tool");
}

TEST_F(brushes, smudge_lays_down_only_what_it_has_picked_up) {
    shape_ground(numbered);
    brush_tool& smudge = start_brush(tool_id::smudge, 2);
    type_into_field(1, "none");
    EXPECT_EQ(panel.text(1), "95");
    type_into_field(1, "250");
    EXPECT_EQ(panel.text(1), "100");
    // Half strength, so a dab lays down the mean of the ground and the brush.
    smudge.brush_data.scale = 50;

    set_user_levels("1000 px", "0 px");
    // With the box ticked the brush starts loaded with the primary level, so even the first dab
    // changes the ground.
    click_check_box();
    stroke({{10, 2}});
    EXPECT_EQ(at(10, 2), (110 + 1000) / 2);
    click_check_box();

    // The brush covers columns -1 and 0 at first, and picks up 500 without laying anything down.
    // At column 20 that gives (520 + 500) / 2 = 510, while column 19 matches the empty half.
    stroke({{0, 10}, {20, 10}, {-9, -9}, {30, 10}});
    EXPECT_EQ(at(0, 10), 500);
    EXPECT_EQ(at(20, 10), 510);
    EXPECT_EQ(at(19, 10), 519) << "that column of the brush was off the edge";
    EXPECT_EQ(at(30, 10), 530) << "after a miss the brush is empty";
}

TEST_F(brushes, crater_lands_where_the_button_is_released) {
    start_brush(tool_id::crater, 10);
    // A release off the ground makes no crater, even though the press was on it.
    drag({{30, 30}, {-5, 30}});
    EXPECT_FALSE(document.journal.can_undo());
    drag({{5, 5}, {30, 20}});
    EXPECT_FLOAT_EQ(at(30, 20), -2.5f);
    EXPECT_FLOAT_EQ(at(35, 20), 1);
    EXPECT_EQ(last_edit().description, "Crater tool of diameter 10 px at 30, 20");
}

TEST_F(brushes, rubber_stamp_keeps_its_offset_until_the_next_source) {
    shape_ground(numbered);
    start_brush(tool_id::clone, 3);
    // With no source chosen yet, the tool explains itself in a message.
    click({50, 50});
    ASSERT_EQ(user.texts().size(), 1u);
    EXPECT_THAT(user.texts()[0], HasSubstr("hold the Ctrl key"));

    click({10, 10}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(document.journal.can_undo());
    // The first stroke after choosing a source fixes the offset, 40 each way, so (52, 51) copies
    // (12, 11).
    drag({{50, 50}, {51, 50}, {52, 51}});
    EXPECT_EQ(at(52, 51), numbered(12, 11));
    EXPECT_EQ(last_edit().description, "Rubber Stamp Tool (dependant = FALSE) (2 points)");
    // A new stroke keeps the 40 by 40 offset. Row 39 would copy from row -1, which does not exist,
    // and is left as it was.
    click({60, 40});
    EXPECT_EQ(at(60, 40), numbered(20, 0));
    EXPECT_EQ(at(60, 39), numbered(60, 39));
}

// The brush-limit mask covers only the selection's bounds, and a dab that overhangs them must still obey it.
TEST_F(brushes, rubber_stamp_copies_once_over_the_edge_of_the_selection) {
    shape_ground([](int column, int) { return column < 20 ? 100.0f : 0.0f; });
    start_brush(tool_id::clone, 9);
    click({10, 10}, Qt::LeftButton, Qt::ControlModifier);
    test::select(document, {36, 26, 40, 34});
    test::macro("affect_unbrushed_areas_only true")(document);
    // The dab spans columns 36 to 44 but the selection ends at 40. Without the limit, the second
    // and third dabs would take (40, 30) on to 75 and 87.5. Column 41 has a source of 100, so its
    // 0 is the selection's doing.
    stroke({{40, 30, 0.5f}, {41, 30, 0.5f}, {40, 30, 0.5f}});
    EXPECT_EQ(at(40, 30), 50);
    EXPECT_EQ(at(41, 30), 0);
}

TEST_F(brushes, rubber_stamp_converts_from_another_document_and_forgets_it) {
    start_brush(tool_id::clone, 1);
    document.coordsys()->elevation()->set_units(quorin::measurement::meter());
    {
        doc other;
        test::set_terrain(other, {{1, 2}, {3, 4}});
        other.coordsys()->elevation()->set_scale(10);
        other.coordsys()->elevation()->set_base(5);
        // The step's own view is gone when it returns, so the source must hang on the document and
        // not on the view. Post 4 stands at 4 * 10 + 5 = 45, which is what arrives here, though
        // the stroke leaves nothing to undo.
        stroke_step(tool_id::clone, {{1, 1, 1, MSF_DEVICE_CONTROL}})(other);
        click({30, 30});
        EXPECT_EQ(at(30, 30), 45);
        EXPECT_FALSE(document.journal.can_undo());
    }
    // The other document has been destroyed, so the tool is back to having no source and says so.
    click({29, 30});
    EXPECT_EQ(at(29, 30), 0);
    EXPECT_EQ(user.texts().size(), 1u);
}

TEST_F(brushes, ramp_follows_the_drag_and_its_lists) {
    set_user_levels("0 px", "10 px");
    start(tool_id::ramp);
    // A ramp without length is no ramp.
    click({10, 10});
    EXPECT_FALSE(document.journal.can_undo());

    press({10, 20});
    // Rows grow downwards, so a drag to a lower row points up the map.
    move_to({10, 5});
    EXPECT_EQ(status_text(), "Angle: 90.000 degrees counterclockwise");
    // The true angle is about 30.5 degrees; Shift turns it to 45.
    move_to({27, 30}, Qt::ShiftModifier);
    EXPECT_EQ(status_text(), "Angle: 45.000 degrees clockwise");
    move_to({20, 20});
    release({20, 20});
    // The ramp runs from column 10 to 20 across every row: half way is 5, and beyond the end the
    // last level goes on.
    EXPECT_EQ(std::tuple(at(15, 3), at(10, 7), at(30, 0)), std::tuple(5, 0, 10));
    EXPECT_EQ(last_edit().title, "Draw Ramp");

    // What is added is a difference, whatever the base.
    document.coordsys()->elevation()->set_units(quorin::measurement::meter());
    document.coordsys()->elevation()->set_base(1000);
    set_user_levels("0 m", "10 m");
    choose_in_list(0, "Radial");
    choose_in_list(2, "Add");
    // Column 40 already stands at 10 from the first ramp. Five of the ten heixels out from the
    // centre adds 5, and the base of 1000 stays out of it.
    drag({{40, 40}, {50, 40}});
    EXPECT_FLOAT_EQ(at(40, 45), 15);
    EXPECT_THAT(last_edit().description, testing::StartsWith("Radial ramp tool from 40"));
}

void select_softly(doc& document) {
    // The blurred edge gives posts that are partly selected, which a rectangle alone would not.
    test::make_rough(document, 40, 30);
    document.selection.select_shape({3, 2, 30, 24}, true);
    document.selection.blur();
    document.selection.update_selection();
}

// As the user tries it: mouse strokes through the map pane, then Test Undo Buffer.
TEST_F(brushes, mouse_strokes_of_every_tool_leave_an_undo_buffer_that_replays_them) {
    add_edit_commands(quorin::commands());
    shape_ground(numbered);
    int checks = 0;
    const auto stroke_each_tool = [&] {
        for (const tool_id id : {tool_id::dig, tool_id::raise, tool_id::tween, tool_id::flatten, tool_id::blur,
                                 tool_id::smudge, tool_id::clone, tool_id::crater, tool_id::ramp}) {
            start(id);
            // The source is chosen anew each time and makes no edit, so it does not upset the
            // count below.
            if (id == tool_id::clone) click({5, 7}, Qt::LeftButton, Qt::ControlModifier);
            drag({{10, 10}, {20, 12}, {-5, 30}, {30, 30}});  // off the ground and back
            test::run_command("edit.test_undo_buffer", document);
            ++checks;
        }
    };
    start(tool_id::dig);  // opens the view
    for (const map_zoom zoom : {map_zoom{1, 1}, map_zoom{4, 1}}) {
        zoom_map(zoom);
        stroke_each_tool();
    }
    toolbox().brush_continuously = true;
    test::macro("affect_unbrushed_areas_only true")(document);
    stroke_each_tool();
    set_user_levels("70 px", "20 px");
    stroke_each_tool();
    toolbox().brush_continuously = false;

    // Four rounds of nine tools make 36 strokes, and the journal was fresh when the ground was
    // shaped.
    EXPECT_EQ(edits_done(), checks + 1);  // a stroke each, and the macro
    EXPECT_EQ(std::ssize(user.texts()), checks);
    EXPECT_THAT(user.texts(), testing::Each(testing::Eq("The Undo buffer is okay.")));
}

TEST_F(brushes, every_stroke_is_undone_exactly) {
    start(tool_id::smudge);
    click_check_box();
    // Takes in a repeated place, a miss, a barrel button and no pressure at all.
    const std::vector<test::stylus_point> path{
        {8, 8, 0.3f}, {12, 9, 1}, {12, 9, 0.1f}, {-20, 9, 0.8f}, {1, 1, 0.6f, MSF_DEVICE_BARREL_BUTTON_1},
        {22, 14, 0},  {10, 10, 1}};

    // These come first because the strokes that follow read the levels and need a source to clone.
    std::vector<test::doc_step> steps{[](doc&) { set_user_levels("70 px", "20 px"); },
                                      stroke_step(tool_id::clone, {{5, 7, 1, MSF_DEVICE_CONTROL}})};
    for (const tool_id id : {tool_id::dig, tool_id::raise, tool_id::tween, tool_id::flatten, tool_id::blur,
                             tool_id::smudge, tool_id::clone, tool_id::crater}) {
        steps.push_back(stroke_step(id, path));
    }
    steps.push_back(stroke_step(tool_id::blur, path, true));
    steps.push_back(stroke_step(tool_id::ramp, path));
    // The levels change after the last stroke, so a replay that read the current ones, not those
    // of its stroke, would give other ground.
    steps.push_back([](doc&) { set_user_levels("1 px", "2 px"); });
    test::expect_exact_undo(steps);

    toolbox().brush_continuously = true;
    // At the front, so that the limit is in force for each stroke.
    steps.insert(steps.begin(), test::macro("affect_unbrushed_areas_only true"));
    test::expect_exact_undo(steps, select_softly);
    toolbox().brush_continuously = false;
}

}  // namespace
