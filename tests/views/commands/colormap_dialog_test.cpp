// The colour-map dialog of the view.
#include <gmock/gmock.h>

#include "foundation/logging/command_log.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "views/commands/colormap_dialog.h"

namespace {

using namespace mesaform;

// Drives the elevation colour-map dialog both through the view.colormap command and by
// constructing it directly with a list of maps built in the test. The answers to a dialog are
// registered with user.expect before it opens, because they run while it is up. What remains is
// then read from view->hf_vis.colormap and from the modified mark of the view, which is what
// separates a cancelled, an unchanged and a changed choice.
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
        // Schemes are picked here by their number in the list. Number 1 differs from the opening
        // map, so the applied map can be told from the one that Cancel must bring back.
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
    // The modified mark says nothing here, since the confirmed change before has already set it.
    // The name is compared instead.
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

TEST_F(colormap_command, the_last_equal_definition_is_chosen_first_and_ok_logs_the_chosen_map) {
    // Builds a ramp with two points, low at position 0 and high at position 1.
    const auto named = [](const char* name, quorin::_RGBcolor low, quorin::_RGBcolor high) {
        quorin::colormap map;
        map.add_entry(low, 0);
        map.add_entry(high, 1);
        map.set_name(name);
        return map;
    };
    std::vector<quorin::colormap> definitions{named("Ramp", {0, 0, 0}, {1, 1, 1}), named("Sea", {0, 0, 1}, {1, 1, 1}),
                                              named("Sand", {1, 1, 0}, {1, 0, 0}),
                                              named("Sea again", {0, 0, 1}, {1, 1, 1})};
    // The view gets "Sea", whose two points equal those of "Sea again" at the end of the list. The
    // names differ, so the choice of the latter shows that maps are matched by their colours and
    // not by name.
    view->hf_vis.colormap = definitions[1];
    const test::scratch_folder folder;
    quorin::command_log().open(folder.path("log"), "wb");
    user.expect("Elevation Color Map", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Scheme"), "Sea again");
        EXPECT_FALSE(dialog.visible("High"));
        dialog.set("Scheme", "Sand").ok();
    });
    // The dialog runs to its end inside the constructor, so the answer must be registered and the
    // log open by now, and confirmed() can be asked at once.
    EXPECT_TRUE(colormap_dialog(definitions, *view).confirmed());
    quorin::command_log().close();
    EXPECT_TRUE(view->hf_vis.colormap == definitions[2]);
    // Colour parts from 0 to 1 are logged as two hex digits each: {1, 1, 0} gives FFFF00 and {1,
    // 0, 0} gives FF0000.
    EXPECT_THAT(folder.read("log"), testing::HasSubstr("Colormap 'Sand':\r\n\tPoints: 2\r\n"
                                                       "\t\tPosition: 0.000000, color: FFFF00\r\n"
                                                       "\t\tPosition: 1.000000, color: FF0000\r\n"));
}

}  // namespace
