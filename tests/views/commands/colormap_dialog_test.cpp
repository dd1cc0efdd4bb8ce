// The colour-map dialog of the view.
#include <gmock/gmock.h>

#include "support/view_fixture.h"

namespace {

using namespace mesaform;

class colormap_command : public test::view_fixture {
protected:
    colormap_command() {
        open_view();
        test::settle();
    }
};

TEST_F(colormap_command, only_another_map_marks_the_view_and_cancel_takes_back_an_apply) {
    const quorin::colormap first = view->hf_vis.colormap;
    user.expect("Elevation Color Map", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.visible("High"));
        dialog.ok();
    });
    test::run_command("view.colormap", *view);
    EXPECT_FALSE(view->modified());
    test::settle();

    user.expect("Elevation Color Map", [&](test::dialog_driver& dialog) {
        dialog.set("Scheme", 1);
        EXPECT_FALSE(dialog.visible("High"));
        dialog.press("Apply");
        EXPECT_FALSE(view->hf_vis.colormap == first);
        dialog.cancel();
    });
    test::run_command("view.colormap", *view);
    EXPECT_TRUE(view->hf_vis.colormap == first);
    EXPECT_FALSE(view->modified());
    test::settle();

    std::string chosen;
    user.expect("Elevation Color Map", [&](test::dialog_driver& dialog) {
        dialog.set("Scheme", 1);
        chosen = dialog.text("Scheme");
        dialog.ok();
    });
    test::run_command("view.colormap", *view);
    EXPECT_EQ(view->hf_vis.colormap.name(), chosen);
    EXPECT_TRUE(view->modified());
    test::settle();

    // Apply and then OK: the map is the view's already, so OK ends as Cancel does, and yet keeps it.
    std::string applied;
    user.expect("Elevation Color Map", [&](test::dialog_driver& dialog) {
        dialog.set("Scheme", 2);
        applied = dialog.text("Scheme");
        dialog.press("Apply").ok();
    });
    test::run_command("view.colormap", *view);
    EXPECT_EQ(view->hf_vis.colormap.name(), applied);
    EXPECT_NE(applied, chosen);
    test::settle();
    chosen = applied;

    // It opens on the view's map.
    user.expect("Elevation Color Map", [&](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Scheme"), chosen);
        dialog.cancel();
    });
    test::run_command("view.colormap", *view);
}

}  // namespace
