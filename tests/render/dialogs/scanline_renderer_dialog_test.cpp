// The scanline renderer's dialog, and the Render and Colorize commands around it.
#include "render/dialogs/scanline_renderer_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include "render/scanline/scanline_renderer.h"
#include "support/view_fixture.h"
#include "views/layout/pane_layout.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

// Each scripted dialog is matched by this title, so it must agree with the window's own.
constexpr const char* title = "Scanline Scene Rendering";

TEST(scanline_renderer_dialog, opengl_greys_out_what_it_cannot_do_and_deferring_turns_on_the_cache) {
    // The script is handed over before the dialog is constructed further down, because it has to
    // be waiting when the dialog opens.
    test::dialog_user user;
    scanline_render_settings settings;
    user.expect(title, [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.enabled("Antialias"));
        dialog.set("Use OpenGL", true);
        for (const char* name : {"Antialias", "Cache lighting information", "Defer lighting and texturing"}) {
            EXPECT_FALSE(dialog.enabled(name)) << name;
        }
        // Greyed out is not the same as cleared: the box cannot be changed here, but it is
        // checked.
        EXPECT_TRUE(dialog.checked("Cache lighting information"));
        // The cache is switched off by hand first, so that the cache_lighting expected at the end
        // shows the effect of deferring.
        dialog.set("Use OpenGL", false).set("Cache lighting information", false);
        dialog.set("Defer lighting and texturing", true);
        // 501 is one past the upper end; 500 and 1, set afterwards, are themselves allowed and
        // must reach the settings.
        dialog.set("Bump strength", 501);
        EXPECT_EQ(dialog.refusal(), "Please enter a whole number from 1 to 500.");
        dialog.set("Bump strength", 500).set("Rock strength", 1).set("Level of detail", 10).ok();
    });
    ASSERT_TRUE(scanline_renderer_dialog(settings).confirmed());
    EXPECT_TRUE(settings.defer_lighting);
    EXPECT_TRUE(settings.cache_lighting);
    EXPECT_EQ(settings.bump_strength, 500u);
    EXPECT_EQ(settings.rock_strength, 1u);
    EXPECT_EQ(settings.level_of_detail, 10u);
}

class scanline_commands : public test::view_fixture {
protected:
    scanline_commands() {
        add_scanline_commands(commands());
        open_view();
        view->panes().resize_scene_to({200, 150});
        QTest::qWait(250);
        // The polygon count expected at the end of the test below depends on this camera, which
        // has to keep the whole document in view.
        view->camera.position = {0, 150, 0};
        view->camera.orientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        view->camera.fov = 60;
    }
};

TEST_F(scanline_commands, render_reports_its_statistics_and_enables_colorize) {
    // Colorize has nothing to work on until a render has finished, so its state is read both
    // before and after the first one.
    EXPECT_FALSE(commands().state("scene.relight_scanline").enabled);
    user.expect(title, [](test::dialog_driver& dialog) {
        // Both choices must outlive this dialog: the later scripts look for the cleared box, and
        // the last render reports its statistics without asking for them again.
        dialog.set("Bumpy terrain", false).set("Report statistics upon completion", true).ok();
    });
    test::run_command("scene.render_scanline", view->scene());
    ASSERT_EQ(user.texts().size(), 1u);
    EXPECT_TRUE(user.texts().front().starts_with("Scanline renderer statistics:\n\nTime elapsed: ")) << user.texts()[0];
    EXPECT_TRUE(user.texts().front().ends_with(" kilotriangles drawn.\nNo micropolygons generated."));
    EXPECT_TRUE(commands().state("scene.relight_scanline").enabled);

    // Cancel changes nothing, not even the settings.
    user.clear();
    user.expect(title, [](test::dialog_driver& dialog) {
        EXPECT_FALSE(dialog.checked("Bumpy terrain"));
        dialog.set("Bumpy terrain", true).cancel();
    });
    test::run_command("scene.render_scanline", view->scene());
    user.expect(title, [](test::dialog_driver& dialog) {
        EXPECT_FALSE(dialog.checked("Bumpy terrain"));
        dialog.set("Use OpenGL", true).ok();
    });
    test::run_command("scene.render_scanline", view->scene());
    // The texts were cleared before the cancelled run, so a single one here also shows that
    // cancelling reported nothing.
    ASSERT_EQ(user.texts().size(), 1u);
    // With OpenGL the report starts at the time, without the heading of the first render. Its
    // polygon count follows from 64 posts a side bounding 63 cells: 63 x 63 x 2 = 7,938.
    EXPECT_TRUE(user.texts().front().starts_with("Time elapsed: ")) << user.texts()[0];
    // The flat 64 x 64 document seen whole: two triangles a cell.
    EXPECT_TRUE(user.texts().front().ends_with("Number of polygons: 7,938")) << user.texts()[0];
}

}  // namespace
