// The dialogs of the raytracer, worked as a user would.
#include <gmock/gmock.h>

#include <QWidget>

#include "document/doc.h"
#include "foundation/logging/command_log.h"
#include "render/dialogs/raytrace_dialog.h"
#include "render/dialogs/rendermask_dialog.h"
#include "render/raytracer/raytrace_commands.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "ui/commands/command_table.h"
#include "views/scene/scene_pane.h"

namespace mesaform {
namespace {

using testing::HasSubstr;

// Each test first queues with user.expect what the user will do in a dialog, and only then makes
// the call that opens it: the queued function runs while that call is still in progress. What the
// dialog stored is therefore checked after the call returns, and what it shows inside the
// function.
class raytrace_dialogs : public test::view_fixture {
protected:
    // GoogleTest builds the fixture anew for each test, so this runs before every test body, and
    // "scene.raytrace" can be run by its name.
    raytrace_dialogs() { add_raytrace_commands(quorin::commands()); }

    test::scratch_folder folder;
};

TEST_F(raytrace_dialogs, ok_logs_the_shaders_and_the_settings_and_raytraces_the_pane) {
    open_view();
    // Binary mode keeps the C library from translating line ends, so the \r\n expected below have
    // to be written by the logging code itself.
    quorin::command_log().open(folder.path("log"), "wb");
    user.expect_ok("Raytrace Scene");
    test::run_command("scene.raytrace", *view);
    // Closed before it is read, as buffered text might not have reached the file yet.
    quorin::command_log().close();
    // One unbroken substring checks the order of the lines as well as their values: a setting
    // logged between two of these lines breaks the match.
    EXPECT_THAT(folder.read("log"), HasSubstr("raytrace_dialog closing:\r\n"
                                              "\tBkgnd shaders: bumpmapper '(nothing)', colorizer '(nothing)'\r\n"
                                              "\tSky shaders: bumpmapper '(nothing)', colorizer '(nothing)'\r\n"
                                              "\tHF shaders: bumpmapper '(nothing)', colorizer '(nothing)'\r\n"
                                              "\tWater shaders: bumpmapper '(nothing)', colorizer '(nothing)'\r\n"
                                              "\tSky sphere altitude: 50.000000\r\n"
                                              "\tSky sphere radius: 1000.000000\r\n"
                                              "\tSky plane angle: 0.000000 degrees\r\n"
                                              "\tSky sphere position: 0.000000, 0.000000\r\n"
                                              "\tSky plane UV scale: 100.000000 percent\r\n"
                                              "\tProjection: default\r\n"
                                              "\tSmooth surface normals: TRUE\r\n"
                                              "\tNormals comp method: 3\r\n"));
    // The time is part of the text, so the render has to be quick enough to be logged as 0
    // seconds.
    EXPECT_THAT(folder.read("log"), HasSubstr("Raytraced scene in 0 minutes, 0 seconds\r\n"));
    // Colorize can work on what Raytrace left, until the camera moves.
    EXPECT_TRUE(can_colorize(*view));
    view->scene().camera_changed();
    EXPECT_FALSE(can_colorize(*view));
}

TEST_F(raytrace_dialogs, reversed_tone_map_ends_are_swapped_and_equal_ones_refused) {
    raytracer_settings settings;
    user.expect("Raytrace Scene", [](test::dialog_driver& dialog) {
        // Equal ends leave a span of 40 - 40 = 0. The refusal keeps the dialog open, so the same
        // driver can go on to 80 and 20, which are stored as 20 and 80.
        dialog.set("Tonemap", 40).set("Tonemap high", 40);
        EXPECT_EQ(dialog.refusal(), "tonemapping is flat; all picture content will be lost.");
        dialog.set("Tonemap", 80).set("Tonemap high", 20).ok();
    });
    run_raytrace_dialog(settings, false);
    EXPECT_EQ(settings.tone_low_percent, 20);
    EXPECT_EQ(settings.tone_high_percent, 80);
}

TEST_F(raytrace_dialogs, colorizer_mode_leaves_only_what_colorize_can_change) {
    raytracer_settings settings;
    // With a plane as the sky, a disabled Tilt cannot be put down to a spherical sky.
    settings.sky = sky_shape::plane;
    user.expect("Raytrace Scene", [](test::dialog_driver& dialog) {
        EXPECT_FALSE(dialog.enabled("Heightfield: bumpmapper"));
        EXPECT_TRUE(dialog.enabled("Heightfield: colorizer"));
        EXPECT_FALSE(dialog.enabled("Tilt"));
        EXPECT_TRUE(dialog.enabled("Texture scaling"));
        EXPECT_TRUE(dialog.enabled("Gamma"));
        EXPECT_FALSE(dialog.enabled("Aperature width"));
        // The aperture width follows the projection in this mode too: it is disabled until the
        // projection becomes orthographic.
        dialog.set("Orthographic projection", true);
        EXPECT_TRUE(dialog.enabled("Aperature width"));
        EXPECT_FALSE(dialog.enabled("Sampling rate"));
        dialog.cancel();
    });
    // Cancelling leaves the function by an exception, so the statements after a call are skipped
    // unless the caller catches it.
    EXPECT_ANY_THROW(run_raytrace_dialog(settings, true));
}

// The sky's altitude keeps its value and moves with its label: beside the radius of a sphere, the tilt of a plane.
TEST_F(raytrace_dialogs, the_sky_altitude_moves_beside_the_radius_or_the_tilt_and_changes_its_label) {
    raytracer_settings settings;
    user.expect("Raytrace Scene", [](test::dialog_driver& dialog) {
        // Compares the vertical middles, since controls in one row may differ in height, and in
        // global coordinates, since they may have different parents.
        const auto same_row = [&dialog](std::string_view other) {
            const QWidget& altitude = dialog.control("Sky altitude");
            const QWidget& beside = dialog.control(other);
            return altitude.mapToGlobal(QPoint(0, altitude.height() / 2)).y() ==
                   beside.mapToGlobal(QPoint(0, beside.height() / 2)).y();
        };
        // Set while the sky is still a sphere, so that the checks for 75 below prove that the
        // switch to a plane kept it.
        dialog.set("Sky altitude", 75);
        EXPECT_TRUE(dialog.shows("  Altitude:"));
        EXPECT_TRUE(same_row("Radius"));
        dialog.press("Plane");
        EXPECT_TRUE(dialog.shows("Distance:"));
        EXPECT_FALSE(dialog.shows("  Altitude:"));
        EXPECT_TRUE(same_row("Tilt"));
        EXPECT_FALSE(dialog.visible("Radius"));
        EXPECT_EQ(dialog.text("Sky altitude"), "75");
        dialog.ok();
    });
    run_raytrace_dialog(settings, false);
    EXPECT_EQ(settings.sky, sky_shape::plane);
    EXPECT_EQ(settings.sky_position.y, 75);
}

TEST_F(raytrace_dialogs, a_mask_dialog_that_is_cancelled_leaves_the_raytrace_dialog_open) {
    raytracer_settings settings;
    user.expect("Raytrace Scene", [this](test::dialog_driver& dialog) {
        // Queued from inside the outer dialog's function, and before the press that opens the mask
        // dialog.
        user.expect_cancel("Rendering Mask Properties");
        dialog.press("Heightfield: coloring mask");
        EXPECT_TRUE(dialog.is_open());
        dialog.ok();
    });
    run_raytrace_dialog(settings, false);
}

TEST_F(raytrace_dialogs, a_mask_follows_the_selection_or_a_file) {
    rendermask mask;
    mask.follows_selection = true;
    user.expect("Rendering Mask Properties", [](test::dialog_driver& dialog) {
        EXPECT_FALSE(dialog.enabled("Invert mask"));
        EXPECT_FALSE(dialog.enabled("Mask file"));
        // Choosing a file without naming one is refused, and the dialog stays open for the path to
        // be filled in.
        dialog.set("Use this mask file", true);
        EXPECT_EQ(dialog.refusal(), "Please specify a valid pathspec.");
        dialog.set("Mask file", "/maps/snow.mvs").set("Invert mask", true).ok();
    });
    edit_rendermask(mask);
    EXPECT_TRUE(mask.in_use);
    EXPECT_FALSE(mask.follows_selection);
    EXPECT_TRUE(mask.inverted);
    EXPECT_EQ(mask.file.path().str(), "/maps/snow.mvs");

    // Not masking keeps what the mask followed.
    mask.follows_selection = true;
    user.expect("Rendering Mask Properties",
                [](test::dialog_driver& dialog) { dialog.set("Do not mask the shader's effect", true).ok(); });
    // The same mask is edited in place a second time: OK clears in_use but leaves
    // follows_selection, set again just before, as it was.
    edit_rendermask(mask);
    EXPECT_FALSE(mask.in_use);
    EXPECT_TRUE(mask.follows_selection);
}

}  // namespace
}  // namespace mesaform
