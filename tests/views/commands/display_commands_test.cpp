// The display commands: render area, move to ground, viewpoints, properties.
#include <gmock/gmock.h>

#include <QPlainTextEdit>

#include "document/doc.h"
#include "foundation/text/format_text.h"
#include "support/view_fixture.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;
using testing::HasSubstr;

// Runs display commands by their identifiers against one open view and checks three things: the
// state that a menu would show, the effect on the view, and the messages given to the user. Render
// area tests work through the selection of the document, camera tests through view->camera. The
// state of an item is computed from the current selection, render area or camera, so it is asked
// again after each change of these.
class display_commands : public test::view_fixture {
protected:
    display_commands() { open_view(); }

    // Replaces the selection instead of adding to it, by clearing first. The area holds the first
    // column and row and then the last ones, both included. update_selection comes last, after the
    // shape is in place.
    void select(const int_rect& area) {
        document.selection.clear();
        document.selection.select_shape(area);
        document.selection.update_selection();
    }
    command_state state(std::string_view id) { return commands().state(id); }
};

TEST_F(display_commands, render_area_follows_the_selection_and_refuses_a_thin_one) {
    // Nothing selected and no area: the item offers removal, and there is nothing to remove.
    EXPECT_EQ(state("view.set_render_area").text, "Remove R&ender Area\tF11");
    EXPECT_FALSE(state("view.set_render_area").enabled);
    // The whole heightfield (64 by 64) counts as no area too.
    view->render_area = {0, 0, 63, 63};
    // Corners are inclusive, so 0 to 63 covers all 64 columns and rows.
    EXPECT_FALSE(state("view.set_render_area").enabled);

    select({10, 12, 20, 30});
    EXPECT_EQ(state("view.set_render_area").text, "Set R&ender Area\tF11");
    test::run_command("view.set_render_area", *view);
    EXPECT_EQ(view->render_area, (int_rect{10, 12, 20, 30}));

    // A single column keeps the area.
    select({5, 5, 5, 40});
    // Columns 5 to 5 are one pixel wide, though the rows 5 to 40 are 36 high. Both sides need at
    // least two, so the command gives its message and the area set before stays.
    test::run_command("view.set_render_area", *view);
    EXPECT_EQ(view->render_area, (int_rect{10, 12, 20, 30}));
    EXPECT_THAT(user.texts(), testing::ElementsAre(HasSubstr("The selected area must be at least two pixels square")));

    document.selection.clear();
    document.selection.update_selection();
    ASSERT_FALSE(document.selection.has_selection());
    // Without a selection the same command now removes, and unlike at the start there is an area
    // to remove.
    EXPECT_TRUE(state("view.set_render_area").enabled);
    test::run_command("view.set_render_area", *view);
    // Four zeros stand for no area. Neither setting nor removing one has marked the view.
    EXPECT_EQ(view->render_area, (int_rect{0, 0, 0, 0}));
    EXPECT_FALSE(view->modified());
}

TEST_F(display_commands, move_to_ground_puts_the_camera_on_the_terrain_and_marks_the_view_either_way) {
    heightfield terrain(64, 64);
    terrain.set_elevation(32, 31, 7);
    set_terrain(terrain);
    // The grid point is column, height, row: the camera hangs at height 50 over column 32, row 31,
    // the very post raised to 7. As column and row differ, exchanging them would lead to another
    // post.
    view->camera.position = view->grid_to_scene({32, 50, 31});
    ASSERT_TRUE(state("navigate.move_to_ground").enabled);
    test::run_command("navigate.move_to_ground", *view);
    EXPECT_FLOAT_EQ(view->camera.position.y, 7);
    EXPECT_TRUE(view->modified());

    view->mark_modified(false);
    // This lies far outside the 64 by 64 terrain, so there is no ground to move to. The command
    // leaves the whole position alone, the height of 50 included.
    view->camera.position = {500, 50, 500};
    EXPECT_FALSE(state("navigate.move_to_ground").enabled);
    test::run_command("navigate.move_to_ground", *view);  // as a macro or a key would
    EXPECT_EQ(view->camera.position, (FVector{500, 50, 500}));
}

TEST_F(display_commands, viewpoints_are_stored_and_recalled_one_by_one) {
    // Cleared first, so that the mark seen below can only come from storing a viewpoint.
    document.clear_modified();
    view->camera.position = {1, 2, 3};
    test::run_command("navigate.set_viewpoint.2", *view);
    EXPECT_TRUE(document.is_modified());  // the document file keeps them: closing must ask
    view->camera.position = {4, 5, 6};
    test::run_command("navigate.set_viewpoint.4", *view);
    // Moved away from both stored positions, so a recall that did nothing would show.
    view->camera.position = {0, 0, 0};

    test::run_command("navigate.go_to_viewpoint.2", *view);
    EXPECT_EQ(view->camera.position, (FVector{1, 2, 3}));
    EXPECT_TRUE(view->modified());
    test::run_command("navigate.go_to_viewpoint.4", *view);
    EXPECT_EQ(view->camera.position, (FVector{4, 5, 6}));
}

TEST_F(display_commands, properties_report_the_view_without_shapes_or_texture) {
    EXPECT_FALSE(state("view.shapes.detach").enabled);
    std::string report;
    // Opens the properties window, copies its text into report and closes it again. Each call
    // registers its own answer and overwrites the earlier report, so the checks on one report must
    // come before the next call.
    const auto read_report = [&] {
        user.expect("", [&](test::dialog_driver& dialog) {
            report = dialog.window().findChild<QPlainTextEdit*>()->toPlainText().toStdString();
            dialog.cancel();
        });
        test::run_command("window.properties", *view);
    };
    read_report();  // of the camera that a new 64-wide heightfield starts with
    const FVector first = view->camera.position;
    // The expected line is formatted from the camera itself, so the check does not depend on where
    // a new view places it.
    EXPECT_THAT(report, HasSubstr(quorin::format_text("Camera XYZ position:\t%.4f, %.4f, %.4f scene units\n", first.x,
                                                      first.y, first.z)));

    view->camera.position = {1.5f, 2, -3};
    read_report();
    // Sections are divided by a line of 80 underscores. Searching for it together with a heading
    // shows that the heading directly follows the divider.
    const std::string separator = "\n" + std::string(80, '_') + "\n";
    EXPECT_THAT(report, HasSubstr(separator + "NORMAL APPEARANCE SETTINGS\n\n"));
    EXPECT_THAT(report, HasSubstr(separator + "Camera XYZ position:\t1.5000, 2.0000, -3.0000 scene units\n"));
    EXPECT_THAT(report, HasSubstr("Texture attached:\tFALSE\nWater textured:\tFALSE\nFlightpath recorded:\tFALSE\n"
                                  "Reference shapes:\t0\nShapes list file:\t(invalid pathspec)\n"));
    EXPECT_THAT(report, HasSubstr(separator + "3D SCENE PROPERTIES\n\n"));
    EXPECT_THAT(report, HasSubstr(separator + "OVERHEAD MAP PROPERTIES\n\n"));
    // The number of objects and their size vary from run to run, so only the form of this line is
    // checked.
    EXPECT_THAT(report, testing::ContainsRegex("KNOWN MEMORY USAGE\n\nApplication memory manager is tracking [0-9]+ "
                                               "objects occupying [0-9.,]+ ?[KMGB]* ?[a-z]* total"));
}

}  // namespace
