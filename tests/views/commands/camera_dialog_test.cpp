// The camera dialog.
#include <gmock/gmock.h>

#include "support/view_fixture.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

class camera_command : public test::view_fixture {
protected:
    camera_command() {
        open_view();
        test::settle();
        view->camera.position = {0, 40, -60};
        view->camera.look_at({0, 0, 0});
        test::settle();
    }
};

TEST_F(camera_command, ok_places_and_aims_the_camera_and_refuses_a_narrow_view) {
    user.expect("Camera Properties", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Location/X"), "0");
        EXPECT_EQ(dialog.text("Location/Y"), "40");
        EXPECT_FALSE(dialog.enabled("Direction/X"));
        dialog.set("Location/X", "10").set("Location/Z", "-20");
        dialog.set("Aim camera at these", true).set("Direction/X", "10").set("Direction/Y", "0");
        dialog.set("Direction/Z", "0");
        dialog.set("Field of view", "9.9");
        EXPECT_EQ(dialog.refusal(), "Please enter a number from 10 to 180.");
        dialog.set("Field of view", "180").ok();
    });
    test::run_command("navigate.camera", *view);
    EXPECT_EQ(view->camera.position, (FVector{10, 40, -20}));
    EXPECT_FLOAT_EQ(view->camera.fov, 180);
    // From (10, 40, -20) to (10, 0, 0): straight ahead in z and down, by 40 in y for 20 in z.
    const CFVector forward = view->camera.orientation.forward;
    EXPECT_NEAR(forward.x, 0, 1e-5);
    EXPECT_NEAR(forward.y / forward.z, -2, 1e-4);
}

TEST_F(camera_command, cancel_after_apply_restores_the_camera) {
    const FVector position = view->camera.position;
    const CFVector forward = view->camera.orientation.forward;
    const float fov = view->camera.fov;
    user.expect("Camera Properties", [&](test::dialog_driver& dialog) {
        dialog.set("Location/Y", "5").set("Roll", "30").set("Field of view", "90").press("Apply");
        EXPECT_FLOAT_EQ(view->camera.position.y, 5);
        EXPECT_FLOAT_EQ(view->camera.fov, 90);
        dialog.cancel();
    });
    test::run_command("navigate.camera", *view);
    EXPECT_EQ(view->camera.position, position);
    EXPECT_EQ(view->camera.orientation.forward, forward);
    EXPECT_FLOAT_EQ(view->camera.fov, fov);
}

TEST_F(camera_command, each_apply_starts_from_the_opening_pose_so_roll_does_not_add_up) {
    CFVector once;
    user.expect("Camera Properties", [&](test::dialog_driver& dialog) {
        dialog.set("Roll", "30").press("Apply");
        once = view->camera.orientation.up;
        dialog.press("Apply").press("Apply");
        EXPECT_EQ(view->camera.orientation.up, once);
        // The document fields start empty, and the scene numbers come back with the scene mode.
        dialog.set("Location/Place camera at these", "document");
        EXPECT_EQ(dialog.text("Location/Position"), "");
        dialog.set("Location/Place camera at these", "scene");
        EXPECT_EQ(dialog.text("Location/X"), "0");
        EXPECT_EQ(dialog.text("Location/Y"), "40");
        dialog.ok();
    });
    test::run_command("navigate.camera", *view);
    // Unaimed, OK levels the camera, which still looks down by 40 in 60, and rolls it once: its up is tilted back
    // by that pitch and then sideways by 30 degrees.
    EXPECT_NEAR(view->camera.orientation.up.y, 60 / std::hypot(40.0, 60.0) * std::cos(to_radians(30.0)), 1e-5);
}

TEST_F(camera_command, document_coordinates_of_the_middle_column_give_scene_x_zero) {
    user.expect("Camera Properties", [](test::dialog_driver& dialog) {
        dialog.set("Location/Place camera at these", "document");
        EXPECT_EQ(dialog.text("Location/Position"), "");
        dialog.set("Location/Position", "31.5 px").set("Location/Y", "10 px").set("Location/Altitude", "5 px");
        dialog.ok();
    });
    test::run_command("navigate.camera", *view);
    // The middle of 64 columns, and row 10 of 64: 31.5 - 10 = 21.5 scene units to the north.
    EXPECT_EQ(view->camera.position, (FVector{0, 5, 21.5f}));
}

}  // namespace
