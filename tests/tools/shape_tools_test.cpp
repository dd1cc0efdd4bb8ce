// The Line, Rectangle, Ellipse and Text tools, worked through the map pane.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <set>

#include "document/doc.h"
#include "foundation/logging/command_log.h"
#include "support/dialog_user.h"
#include "support/exact_undo.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "tools/brushes/brush_fixture.h"
#include "tools/tool_manager.h"
#include "ui/commands/command_table.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using test::full;

// Works the tools as a user would: a test picks a tool, fills in its settings, drags or clicks,
// then reads back the heights, the last edit or the selection. The ground is 0 throughout, so any
// other height was drawn. Fields go by their place in the panel: 0 is the line's width, 1 the
// height it draws, 2 the Rectangle's fill height.
class shape_tools : public test::brush_fixture {
protected:
    shape_tools() {
        shape_ground([](int, int) { return 0.0f; });
    }

    std::string field(int index) const { return panel.controls().fields.at(index)->text().toStdString(); }
    quorin::dib window_picture() const { return view->map().surface().window_image(); }
};

TEST_F(shape_tools, a_dragged_rectangle_names_its_heixels) {
    start(tool_id::rectangle);
    type_into_field(0, "1 px");
    type_into_field(1, "5 px");
    drag({{10, 20}, {20, 30}, {30, 40}});
    EXPECT_EQ(last_edit().title, "Draw Rectangle Shape");
    EXPECT_EQ(last_edit().description, "Draw rectangle shape from 10, 20 to 30, 40");
    EXPECT_EQ(at(10, 30), 5);
    EXPECT_EQ(at(20, 30), 0) << "not filled";

    // Ticking the box turns the fill on and frees its field, so it must come before the typing.
    click_check_box();
    EXPECT_TRUE(panel.controls().fields[2]->isEnabled());
    type_into_field(2, "2 px");
    drag({{40, 40}, {44, 44}});
    // 40, 42 lies on the left side and has the outline's 5; 42, 42 lies inside the outline and has
    // the fill's 2.
    EXPECT_EQ(std::pair(at(40, 42), at(42, 42)), std::pair(5.0f, 2.0f));
}

TEST_F(shape_tools, widths_are_clamped_and_a_line_is_at_least_one_heixel) {
    start(tool_id::ellipse);
    type_into_field(0, "250 px");
    drag({{10, 10}, {12, 12}});
    // The field is read after the drag, when the typed width has been brought into range: 250
    // shows as 100, and -3 below as 0.
    EXPECT_EQ(field(0), "100 px");
    type_into_field(0, "-3 px");
    drag({{10, 10}, {12, 12}});
    EXPECT_EQ(field(0), "0.0 px");

    start(tool_id::line);
    type_into_field(0, "0 px");
    type_into_field(1, "4 px");
    drag({{5, 50}, {9, 50}});
    // The Line's range starts at 1 instead of 0, so the drag along row 50 still leaves its 4 at x
    // = 7.
    EXPECT_EQ(field(0), "1.0 px");
    EXPECT_EQ(at(7, 50), 4);
}

TEST_F(shape_tools, shift_keeps_the_drag_level_at_the_release) {
    start(tool_id::line);
    type_into_field(1, "3 px");
    press({10, 10});
    // The drag goes 10 across and 3 down, so Shift keeps the longer direction and takes y back to
    // 10. The slanted line would pass x = 15 at y = 11.5.
    move_to({20, 13}, Qt::ShiftModifier);
    release({20, 13}, Qt::ShiftModifier);
    EXPECT_EQ(last_edit().description, "Draw line shape from 10, 10 to 20, 10");
    EXPECT_EQ(std::pair(at(15, 10), at(19, 12)), std::pair(3.0f, 0.0f));
}

TEST_F(shape_tools, the_band_goes_again_and_two_equal_points_have_none) {
    start(tool_id::line);
    press({20, 20});
    // A move onto the pressed point comes first, so that the picture to compare with is taken in
    // mid-drag and the band is what the next one adds.
    move_to({20, 20});
    const quorin::dib before = window_picture();
    move_to({30, 25});
    const quorin::dib during = window_picture();
    EXPECT_FALSE(std::equal(before.bits(), before.bits() + before.stride() * before.height(), during.bits()));
    move_to({20, 20});
    const quorin::dib after = window_picture();
    EXPECT_TRUE(std::equal(before.bits(), before.bits() + before.stride() * before.height(), after.bits()));
    release({20, 20});
    EXPECT_EQ(last_edit().description, "Draw line shape from 20, 20 to 20, 20") << "a click draws the one heixel";
}

TEST_F(shape_tools, the_line_shows_its_own_antialias_setting) {
    start(tool_id::ellipse);
    click_check_box();
    start(tool_id::line);
    // The Ellipse's tick must not show here; the Line's own tick then outlasts a change to the
    // Rectangle and back.
    EXPECT_FALSE(panel.controls().check_box->isChecked());
    click_check_box();
    start(tool_id::rectangle);
    start(tool_id::line);
    EXPECT_TRUE(panel.controls().check_box->isChecked());
}

TEST_F(shape_tools, a_drag_in_the_scene_ignores_shift_and_undoes_exactly) {
    // The way is 5 across and 2 down, so a heeded Shift would end the line at 9, 4 instead of 9,
    // 6.
    const std::vector<test::stylus_point> path{{4, 4, 1, MSF_DEVICE_SHIFT}, {9, 6, 1, MSF_DEVICE_SHIFT}};
    start(tool_id::line);
    type_into_field(1, "2 px");
    stroke(path);
    EXPECT_EQ(last_edit().description, "Draw line shape from 4, 4 to 9, 6");
    std::vector<test::doc_step> steps;
    for (const tool_id id : {tool_id::line, tool_id::rectangle, tool_id::ellipse})
        steps.push_back(stroke_step(id, path));
    test::expect_exact_undo(steps);
}

TEST_F(shape_tools, text_floats_at_the_click_and_the_rectangle_tool_follows) {
    const quorin::target_scope current(quorin::commands().targets(), document);
    start(tool_id::text);
    click({-5, 5});  // outside: no dialog
    // The answers are set up before the click that opens the dialog. The events are run
    // afterwards, so that the change of tool is done before the checks.
    const auto place = [this](bool antialias) {
        user.expect("Text Tool", [antialias](test::dialog_driver& dialog) {
            dialog.set("Font", "DejaVu Sans").set("Size", 24).set("Antialias", antialias).set("Text", "Hi").ok();
        });
        click({5, 5});
        QCoreApplication::processEvents();
    };
    const test::scratch_folder folder;
    // The log covers this one placing and is closed before it is read, so that the switch of tool
    // is its last line.
    quorin::command_log().open(folder.path("log"), "wb");
    place(false);
    quorin::command_log().close();
    EXPECT_THAT(folder.read("log"), testing::EndsWith("\nMenu cmd Select\r\n"))
        << "the switch is logged as its command";
    ASSERT_TRUE(document.selection.is_floating());
    EXPECT_EQ(document.selection.float_offset(), (quorin::int_point{5, 5}));
    const auto values = document.selection.values();
    EXPECT_EQ(std::set<std::uint16_t>(values.begin(), values.end()), (std::set<std::uint16_t>{0, full}));
    EXPECT_EQ(toolbox().current_tool_id(), tool_id::select_rectangle);

    // The tool waits while the selection floats.
    start(tool_id::text);
    // No dialog is announced here, as none may open. The floating selection has to be cleared
    // before the next text.
    click({5, 5});
    document.selection.clear();
    document.clear_undo_buffer();
    place(true);
    const auto smooth = document.selection.values();
    EXPECT_GT(std::set<std::uint16_t>(smooth.begin(), smooth.end()).size(), 2u);

    document.selection.clear();
    document.clear_undo_buffer();
    start(tool_id::text);
    user.expect("Text Tool", [](test::dialog_driver& dialog) {
        // The dialog opens with what the last placing was given, though another tool was current
        // in between.
        EXPECT_EQ(dialog.text("Text"), "Hi");
        EXPECT_EQ(dialog.text("Font style"), "Book") << "upright, of the usual weight and width";
        EXPECT_TRUE(dialog.checked("Antialias"));
        dialog.set("Text", "").ok();
    });
    const int edits = edits_done();
    click({5, 5});
    QCoreApplication::processEvents();
    EXPECT_EQ(edits_done(), edits) << "an empty text makes nothing";
    EXPECT_EQ(toolbox().current_tool_id(), tool_id::text);
}

// As a font dialog lists them, not in the order of the font files.
TEST_F(shape_tools, the_styles_go_by_width_then_weight_and_the_upright_before_the_slanted) {
    const quorin::target_scope current(quorin::commands().targets(), document);
    start(tool_id::text);
    user.expect("Text Tool", [](test::dialog_driver& dialog) {
        // The styles belong to the font, so it is set first. Width decides before weight:
        // Condensed follows Bold Oblique, though it is lighter.
        dialog.set("Font", "DejaVu Sans");
        EXPECT_EQ(dialog.entries("Font style"),
                  (std::vector<std::string>{"ExtraLight", "Book", "Oblique", "Bold", "Bold Oblique", "Condensed",
                                            "Condensed Oblique", "Condensed Bold", "Condensed Bold Oblique"}));
        dialog.set("Font", "DejaVu Serif");
        EXPECT_EQ(dialog.entries("Font style"),
                  (std::vector<std::string>{"Book", "Italic", "Bold", "Bold Italic", "Condensed", "Condensed Italic",
                                            "Condensed Bold", "Condensed Bold Italic"}));
        dialog.cancel();
    });
    click({5, 5});
}

TEST_F(shape_tools, a_condensed_style_draws_narrower_and_is_offered_again) {
    const quorin::target_scope current(quorin::commands().targets(), document);
    start(tool_id::text);
    // Clears the floating text, or the tool would wait instead of asking, and takes the Text tool
    // up again at the end, because a placed text switches to Select Rectangle.
    const auto width_in = [this](const char* style) {
        document.selection.clear();
        user.expect("Text Tool", [style](test::dialog_driver& dialog) {
            dialog.set("Font", "DejaVu Sans").set("Font style", style).set("Size", 24).set("Text", "Hello").ok();
        });
        click({5, 5});
        QCoreApplication::processEvents();
        start(tool_id::text);
        return document.selection.width();
    };
    // Book goes first and Condensed last, because the dialog below must offer the style used last.
    // With a Book width of 60, Condensed must stay under 57.
    const int book = width_in("Book");
    EXPECT_LT(width_in("Condensed"), book * 95 / 100);

    document.selection.clear();
    user.expect("Text Tool", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Font style"), "Condensed");
        dialog.cancel();
    });
    click({5, 5});
}

}  // namespace
