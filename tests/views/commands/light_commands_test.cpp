// The light commands: textures, moving the lights, and the light sources dialog.
#include <gmock/gmock.h>

#include <QImage>

#include "foundation/logging/command_log.h"
#include "georef/georef_support.h"
#include "scene/base_shapes/curved_maps.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

// Exercises the textures and lights of a view through its commands, with files kept in a scratch
// folder. Dialog answers are queued before a command runs, and the results are read from the view,
// its scene and map panes, the command log or the written file. The second fixture builds on the
// first and adds a known starting position for both lights, against which the light sources dialog
// is tested. Several tests run commands in sequence on the same view, so later steps depend on
// what earlier ones left there.
class light_commands : public test::view_fixture {
protected:
    test::scratch_folder folder;
    // Members are initialised in the order of their declaration, so folder has to stay above this
    // line.
    std::string image_path = folder.path("stripes.bmp");

    light_commands() {
        open_view();
        // The size matters beyond this constructor: the pixel sizes expected of the georeferenced
        // output are worked out from 8 pixels a side.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(QString::fromStdString(image_path));
    }

    // Attaches a picture by way of two nested dialogs: Change in the properties dialog opens the
    // file chooser, and OK then confirms the properties. Both answers must be registered before
    // the command runs. The second one holds path by reference, which works because it is used
    // before this method returns.
    void attach(const char* id, const char* kind, const std::string& path) {
        user.expect(std::string(kind) + " Texture Properties",
                    [](test::dialog_driver& dialog) { dialog.press("Change").ok(); });
        user.expect(std::string("Choose ") + kind + " Texture Bitmap",
                    [&](test::dialog_driver& dialog) { dialog.set("File", path).ok(); });
        test::run_command(id, *view);
        test::settle();  // the redrawing, before the user comes back to a dialog
    }
};

TEST_F(light_commands, a_texture_is_attached_and_detached_and_only_a_change_marks_the_view) {
    const std::string log = folder.path("log");
    // The log stays open over all the steps below, so the cancelled dialog and the later changes
    // go to the same file.
    command_log().open(log, "wb");
    user.expect_cancel("Heightfield Texture Properties");
    test::run_command("view.texture", *view);
    EXPECT_FALSE(view->modified());
    EXPECT_THAT(folder.read("log"), testing::Not(testing::HasSubstr("Texture properties changed")));

    // Confirming without a file while there is no image changes nothing.
    user.expect_ok("Heightfield Texture Properties");
    test::run_command("view.texture", *view);
    EXPECT_FALSE(view->modified());

    attach("view.texture", "Heightfield", image_path);
    // The messages shown to the user are printed on failure, as they may tell why the image did
    // not load.
    ASSERT_NE(view->hf_vis.texture.image(), nullptr) << testing::PrintToString(user.texts());
    EXPECT_EQ(view->water_vis.texture.image(), nullptr);
    EXPECT_TRUE(view->modified());

    // Detached, the image goes.
    view->mark_modified(false);
    // Pressing Detach is confirmed with OK. The mark was cleared just before, so the one found
    // afterwards belongs to the detaching.
    user.expect("Heightfield Texture Properties", [](test::dialog_driver& dialog) { dialog.press("Detach").ok(); });
    test::run_command("view.texture", *view);
    test::settle();
    EXPECT_EQ(view->hf_vis.texture.image(), nullptr);
    EXPECT_TRUE(view->modified());

    // A picture of another format than the one that the chooser offers first is read by its extension.
    const std::string png_path = folder.path("stripes.png");
    // QImage chooses the format from the extension of the name, so this turns the bitmap into a
    // real PNG.
    ASSERT_TRUE(QImage(QString::fromStdString(image_path)).save(QString::fromStdString(png_path)));
    attach("view.water_texture", "Water", png_path);
    EXPECT_NE(view->water_vis.texture.image(), nullptr) << testing::PrintToString(user.texts());
    command_log().close();
    EXPECT_THAT(folder.read("log"), testing::HasSubstr("Texture properties changed:\r\n\t"));
}

TEST_F(light_commands, a_file_that_cannot_be_read_is_reported_and_leaves_the_view_unmarked) {
    const std::string broken = folder.write("broken.bmp", "not a picture");
    // The name ends in .bmp but the content is plain text, so the chooser accepts the file and
    // only the reading fails. That leaves one message, no image and no mark.
    attach("view.texture", "Heightfield", broken);
    EXPECT_EQ(view->hf_vis.texture.image(), nullptr);
    EXPECT_FALSE(view->modified());
    EXPECT_EQ(user.texts().size(), 1u);
}

TEST_F(light_commands, the_scene_light_moves_to_the_camera_and_takes_a_linked_map_light_along) {
    view->camera.position = {3, 40, -7};
    test::run_command("view.light_to_camera", *view);
    EXPECT_EQ(view->scene().light_position(), (FVector{3, 40, -7}));
    // The link is on in a newly opened view, so the map light has moved as well.
    EXPECT_EQ(view->map().light_position(), (FVector{3, 40, -7}));
    EXPECT_TRUE(view->modified());

    view->lights_linked = false;
    view->camera.position = {1, 2, 3};
    test::run_command("view.light_to_camera", *view);
    // With the link off only the scene light follows. The map light keeps the position from the
    // first move, which differs from the new one in each coordinate.
    EXPECT_EQ(view->scene().light_position(), (FVector{1, 2, 3}));
    EXPECT_EQ(view->map().light_position(), (FVector{3, 40, -7}));
}

TEST_F(light_commands, a_texture_goes_out_with_the_ground_that_it_covers) {
    // Asks for the state with this view as the current target. The scope lasts until the lambda
    // returns, so the state is read while it holds.
    const auto output_state = [&] {
        const target_scope current(commands().targets(), *view);
        return commands().state("file.output_texture").enabled;
    };
    EXPECT_FALSE(output_state());  // without an image
    attach("view.texture", "Heightfield", image_path);
    ASSERT_TRUE(output_state());
    // Only a file of our own keeps the ground coordinates of a local system.
    user.expect("Output Georeferenced Texture", [&](test::dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Format"), testing::ElementsAre("Quorin image"));
        dialog.cancel();
    });
    test::run_command("file.output_texture", *view);

    // 64 posts of 10 m from (500000, 5000000) east and south: the 8 pixels share 630 m.
    doc& document = view->document();
    // The six numbers are the east origin, the step east, 0, the north origin, 0 and the step
    // north, which is negative because rows run south.
    document.set_coordsys(test::on_earth("EPSG:32633", {500000, 10, 0, 5000000, 0, -10}, document.hf.size()));
    // A turned texture cannot be written, though nothing else has changed. Setting the angle back
    // to 0 enables the item again.
    view->hf_vis.texture.set_angle(30);
    EXPECT_FALSE(output_state());
    view->hf_vis.texture.set_angle(0);
    ASSERT_TRUE(output_state());

    const std::string written = folder.path("texture.tif");
    user.expect("Output Georeferenced Texture", [&](test::dialog_driver& dialog) {
        // With a coordinate system on the earth GeoTIFF joins the list, which held one entry for
        // the local system.
        EXPECT_THAT(dialog.entries("Format"), testing::ElementsAre("Quorin image", "TIFF/GeoTIFF"));
        dialog.set("Format", "TIFF/GeoTIFF").set("File", written).ok();
    });
    test::run_command("file.output_texture", *view);
    ASSERT_THAT(user.texts(), testing::IsEmpty());
    const std::string info = test::shell_output("gdalinfo " + written);
    EXPECT_THAT(info, testing::HasSubstr("Size is 8, 8"));
    EXPECT_THAT(info, testing::HasSubstr("UTM zone 33N"));
    // 64 posts have 63 gaps of 10 m, 630 m in all. The centres of the outer pixels lie on the
    // outer posts, so 8 pixels have 7 gaps and a pixel is 630 / 7 = 90 m.
    EXPECT_THAT(info, testing::HasSubstr("Pixel Size = (90.000000000000000,-90.000000000000000)"));
    // The origin is the outer corner of the first pixel, half a pixel or 45 m beyond its centre:
    // 500000 - 45 = 499955 and 5000000 + 45 = 5000045.
    EXPECT_THAT(info, testing::HasSubstr("Origin = (499955.000000000000000,5000045.000000000000000)"));

    // Half as large about the centre: from post 15 to post 47, 320 m.
    view->hf_vis.texture.scale_x = view->hf_vis.texture.scale_z = 0.5f;
    user.expect("Output Georeferenced Texture", [&](test::dialog_driver& dialog) { dialog.set("File", written).ok(); });
    test::run_command("file.output_texture", *view);
    const std::string half = test::shell_output("gdalinfo " + written);
    // Posts 15 to 47 are 32 gaps or 320 m, again shared by 7 pixel gaps: 320 / 7 = 45.714.
    EXPECT_THAT(half, testing::HasSubstr("Pixel Size = (45.714285714285715,-45.714285714285715)"));
    // Post 15 lies at 500150, and half a pixel of 22.857 m west of it is 500127.143.
    EXPECT_THAT(half, testing::HasSubstr("Origin = (500127.1428571428"));
}

// Starts each test with linked lights that share one position. The tests that cancel, or that type
// only one coordinate, rely on these numbers.
class lightsources : public light_commands {
protected:
    lightsources() {
        view->lights_linked = true;
        view->map().store_light_position({1, 50, 2});
        view->scene().set_light_position({1, 50, 2});
        test::settle();
    }

    // Types all three coordinates of one light as texts. The group is the title of the box, and
    // its fields must be enabled: those of the scene pane are so only while the lights are not
    // synchronised.
    static void type_position(test::dialog_driver& dialog, const std::string& group, const char* x, const char* y,
                              const char* z) {
        dialog.set(group + "/X", x).set(group + "/Y", y).set(group + "/Z", z);
    }
};

TEST_F(lightsources, ok_places_the_lights_by_the_sync_box) {
    user.expect("Lightsource Properties", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Map Pane/X"), "1");
        EXPECT_TRUE(dialog.checked("Sync with map pane"));
        EXPECT_FALSE(dialog.enabled("Scene Pane/X"));
        type_position(dialog, "Map Pane", "10", "20", "-30");
        // Brightness is in percent, while the view keeps a factor: 50 becomes a light_tint of 0.5.
        dialog.set("Brightness", "50").ok();
    });
    test::run_command("view.lightsources", *view);
    EXPECT_EQ(view->map().light_position(), (FVector{10, 20, -30}));
    EXPECT_EQ(view->scene().light_position(), (FVector{10, 20, -30}));
    EXPECT_FLOAT_EQ(view->light_tint, 0.5f);
    // Unlike moving the light to the camera, confirming this dialog leaves the view unmarked.
    EXPECT_FALSE(view->modified());
    test::settle();

    user.expect("Lightsource Properties", [](test::dialog_driver& dialog) {
        dialog.set("Sync with map pane", false);
        EXPECT_TRUE(dialog.enabled("Scene Pane/X"));
        // Only the scene light is typed, so the map light must keep the position from the first
        // dialog.
        type_position(dialog, "Scene Pane", "4", "5", "6.5");
        dialog.ok();
    });
    test::run_command("view.lightsources", *view);
    EXPECT_FALSE(view->lights_linked);
    EXPECT_EQ(view->map().light_position(), (FVector{10, 20, -30}));
    EXPECT_EQ(view->scene().light_position(), (FVector{4, 5, 6.5f}));
}

TEST_F(lightsources, cancel_after_apply_puts_back_what_was_there) {
    user.expect("Lightsource Properties", [](test::dialog_driver& dialog) {
        type_position(dialog, "Map Pane", "7", "8", "9");
        dialog.set("Brightness", "300").press("Apply");
        // The second Apply comes after the view already holds the values of the first. Cancel has
        // to return to the state at opening, a tint of 1, and not to the 3 that 300 percent gave.
        dialog.set("Brightness", "200").press("Apply");
        dialog.cancel();
    });
    test::run_command("view.lightsources", *view);
    EXPECT_EQ(view->map().light_position(), (FVector{1, 50, 2}));
    EXPECT_EQ(view->scene().light_position(), (FVector{1, 50, 2}));
    EXPECT_FLOAT_EQ(view->light_tint, 1);
    EXPECT_TRUE(view->lights_linked);
}

TEST_F(lightsources, apply_alone_moves_the_lights_and_refuses_bad_values) {
    user.expect("Lightsource Properties", [&](test::dialog_driver& dialog) {
        // Just above the upper limit, so it is refused, while 1000 itself is accepted.
        dialog.set("Brightness", "1000.5");
        EXPECT_EQ(dialog.refusal(), "Please enter a number from 0 to 1000.");
        dialog.set("Brightness", "1000");
        dialog.set("Map Pane/Y", "high");
        // A coordinate has no range, so the message names none.
        EXPECT_EQ(dialog.refusal(), "Please enter a number.");
        dialog.set("Map Pane/Y", "3").press("Apply");
        // Checked while the dialog is still open. Only Y was typed, so X and Z keep 1 and 2, and
        // 1000 percent gives a tint of 10.
        EXPECT_EQ(view->map().light_position(), (FVector{1, 3, 2}));
        EXPECT_FLOAT_EQ(view->light_tint, 10);
        dialog.set("Brightness", "0").ok();
    });
    test::run_command("view.lightsources", *view);
    EXPECT_FLOAT_EQ(view->light_tint, 0);
}

TEST_F(lightsources, the_unit_choice_keeps_the_texts_of_each_and_a_curved_base_shape_disables_sync) {
    user.expect("Lightsource Properties", [](test::dialog_driver& dialog) {
        // The document fields are not filled from the scene numbers but start empty. What is typed
        // into them must outlast a change to scene and back.
        dialog.set("Map Pane/Place light at these", "document");
        EXPECT_EQ(dialog.text("Map Pane/Position"), "");
        EXPECT_EQ(dialog.text("Map Pane/Altitude"), "");
        dialog.set("Map Pane/Position", "12");
        dialog.set("Map Pane/Place light at these", "scene");
        EXPECT_EQ(dialog.text("Map Pane/X"), "1");
        dialog.set("Map Pane/Place light at these", "document");
        EXPECT_EQ(dialog.text("Map Pane/Position"), "12");
        dialog.cancel();
    });
    test::run_command("view.lightsources", *view);
    test::settle();

    // The pane takes over the new base shape. The first dialog has been closed and settled by now,
    // so the next one opens on the sphere.
    view->scene().set_base_shape(std::make_unique<sphere_hf_uv_map>());
    user.expect("Lightsource Properties", [](test::dialog_driver& dialog) {
        EXPECT_FALSE(dialog.enabled("Sync with map pane"));
        // The box cannot be changed on a sphere but still shows the link as set.
        EXPECT_TRUE(dialog.checked("Sync with map pane"));
        dialog.cancel();
    });
    test::run_command("view.lightsources", *view);
}

}  // namespace
