// Copy Scene and Scene to Bitmap give what the scene pane shows: OpenGL's picture, and a raytrace once there is one.
#include <gtest/gtest.h>

#include <QImage>

#include "flat_scene.h"
#include "formats/clipboard/clipboard_commands.h"
#include "formats/output/pane_pictures.h"
#include "images/io/image_io_ref.h"
#include "platform/desktop/clipboard.h"
#include "platform/screen/dib_image.h"
#include "render/raytracer/raytrace_commands.h"
#include "support/scratch_folder.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

// Each picture is read through shown() or copied(), so that the pane and the clipboard are
// compared in one form.
class scene_copies : public flat_scene {
protected:
    scene_copies() {
        add_raytrace_commands(quorin::commands());
        // The command table outlives a single fixture, so these commands are added only if it does
        // not hold them yet.
        if (!quorin::commands().contains("edit.copy")) add_clipboard_commands(quorin::commands());
        if (!quorin::commands().contains("scene.output_bitmap")) add_pane_picture_commands(quorin::commands());
        // With the clipboard emptied first, an image found later was put there by the test.
        quorin::clipboard().empty();
    }

    // QImage's equality also compares formats, so both helpers convert to RGB888, which leaves no
    // alpha to differ.
    QImage shown() { return to_qimage(pane().surface().window_image()).convertToFormat(QImage::Format_RGB888); }
    static QImage copied() { return to_qimage(quorin::clipboard().get_image()).convertToFormat(QImage::Format_RGB888); }
};

TEST_F(scene_copies, copy_scene_and_scene_to_bitmap_give_the_pixels_that_the_pane_shows_also_after_a_raytrace) {
    // Ground under a red sky, from a camera that sees both.
    pane().aspects.objects.background.sky = quorin::CRGBColor(1, 0, 0);
    view->camera.position = quorin::FVector{0, 40, -300};
    view->camera.look_at({0, 0, 0});
    pane().redraw();
    test::settle();
    const QImage drawn = shown();
    // Two null images compare equal, so without this check the comparison below could pass with
    // nothing drawn.
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(test::run_command("scene.copy_bitmap", pane()), quorin::command_result::done);
    EXPECT_EQ(copied(), drawn);
    EXPECT_EQ(copied().pixelColor(0, 0), QColor(255, 0, 0));

    // The raytracer lights the ground otherwise than OpenGL does.
    user.expect_ok("Raytrace Scene");
    test::run_command("scene.raytrace", *view);
    test::settle();
    const QImage traced = shown();
    // If the raytrace left the pane as it was, a copy of the old OpenGL picture would pass the
    // next comparison too.
    ASSERT_NE(traced, drawn);
    EXPECT_EQ(test::run_command("scene.copy_bitmap", pane()), quorin::command_result::done);
    EXPECT_EQ(copied(), traced);

    const test::scratch_folder folder;
    pane().scene_bitmap_output = quorin::image_output_ref(quorin::pathspec(folder.path("scene.png")));
    user.expect_ok("Output Scene to Bitmap");
    test::run_command("scene.output_bitmap", pane());
    // PNG is lossless, so the file read back can be held to exact equality.
    EXPECT_EQ(QImage(QString::fromStdString(folder.path("scene.png"))).convertToFormat(QImage::Format_RGB888), traced);
}

}  // namespace
}  // namespace mesaform
