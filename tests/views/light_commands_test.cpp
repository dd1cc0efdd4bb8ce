/*
 * Runs the view's texture and light commands and checks what they leave in the view, its modified
 * mark included. The constructor opens a view and writes a small picture that the texture tests
 * can attach. Answers to dialogs are queued before a command runs, because the command opens its
 * dialogs while it is running. The mark has to follow real changes: a cancelled dialog, a
 * confirmed one without a file and a picture that cannot be read leave it unset.
 */
#include <gmock/gmock.h>

#include <QImage>

#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

class light_commands : public test::view_fixture {
protected:
    test::scratch_folder folder;
    // Built from folder, which therefore has to be declared above it.
    std::string image_path = folder.path("stripes.bmp");

    light_commands() {
        open_view();
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(QString::fromStdString(image_path));
    }

    void attach(const char* id, const char* kind, const std::string& path) {
        user.expect(std::string(kind) + " Texture Properties",
                    [](test::dialog_driver& dialog) { dialog.press("Change").ok(); });
        // This dialog opens out of the first one, while that one's handler is still pressing
        // Change, so both answers have to be waiting before the command runs.
        user.expect(std::string("Choose ") + kind + " Texture Bitmap",
                    [&](test::dialog_driver& dialog) { dialog.set("File", path).ok(); });
        test::run_command(id, *view);
        test::settle();  // the redrawing, before the user comes back to a dialog
    }
};

TEST_F(light_commands, a_texture_is_attached_and_detached_and_only_a_change_marks_the_view) {
    user.expect_cancel("Heightfield Texture Properties");
    test::run_command("view.texture", *view);
    EXPECT_FALSE(view->modified());

    // Confirming without a file while there is no image changes nothing.
    user.expect_ok("Heightfield Texture Properties");
    test::run_command("view.texture", *view);
    EXPECT_FALSE(view->modified());

    attach("view.texture", "Heightfield", image_path);
    ASSERT_NE(view->hf_vis.texture.image(), nullptr) << testing::PrintToString(user.texts());
    EXPECT_EQ(view->water_vis.texture.image(), nullptr);
    EXPECT_TRUE(view->modified());

    // Detached, the image goes.
    view->mark_modified(false);
    user.expect("Heightfield Texture Properties", [](test::dialog_driver& dialog) { dialog.press("Detach").ok(); });
    test::run_command("view.texture", *view);
    test::settle();
    EXPECT_EQ(view->hf_vis.texture.image(), nullptr);
    EXPECT_TRUE(view->modified());

    attach("view.water_texture", "Water", image_path);
    EXPECT_NE(view->water_vis.texture.image(), nullptr);
}

TEST_F(light_commands, a_file_that_cannot_be_read_is_reported_and_leaves_the_view_unmarked) {
    const std::string broken = folder.write("broken.bmp", "not a picture");
    // attach confirms the properties dialog with OK even after the failed reading, and that must
    // not mark the view either.
    attach("view.texture", "Heightfield", broken);
    EXPECT_EQ(view->hf_vis.texture.image(), nullptr);
    EXPECT_FALSE(view->modified());
    EXPECT_EQ(user.texts().size(), 1u);
}

TEST_F(light_commands, the_scene_light_moves_to_the_camera_and_takes_a_linked_map_light_along) {
    view->camera.position = {3, 40, -7};
    test::run_command("view.light_to_camera", *view);
    EXPECT_EQ(view->scene().light_position(), (FVector{3, 40, -7}));
    EXPECT_EQ(view->map().light_position(), (FVector{3, 40, -7}));
    EXPECT_TRUE(view->modified());

    // Unlinked, the map's light stays where the first move left it.
    view->lights_linked = false;
    view->camera.position = {1, 2, 3};
    test::run_command("view.light_to_camera", *view);
    EXPECT_EQ(view->scene().light_position(), (FVector{1, 2, 3}));
    EXPECT_EQ(view->map().light_position(), (FVector{3, 40, -7}));
}

}  // namespace
