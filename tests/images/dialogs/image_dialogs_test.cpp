// The dialogs of the image formats.
#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "images/dialogs/channel_mapping_dialog.h"
#include "images/dialogs/image_choosers.h"
#include "images/dialogs/texdrape_dialog.h"
#include "images/gdal/gdal_write_params.h"
#include "images/painted.h"
#include "images/textures/texdrape.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using test::dialog_driver;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Each test queues scripts in user before calling the code that opens the dialogs. A script runs
// when the dialog with its title appears, sets fields and presses a button, and the test then
// looks at what the call returned or wrote to the folder.
struct image_dialogs : testing::Test {
    test::dialog_user user;
    test::scratch_folder folder;
};

TEST_F(image_dialogs, jpeg_options_are_taken_and_logged) {
    JPEG_write_params params;
    user.expect("JPEG Output Options", [](dialog_driver& dialog) {
        dialog.set("Quality slider", 40);
        // The text field follows the slider at once, before the dialog is confirmed.
        EXPECT_EQ(dialog.text("Quality"), "40");
        dialog.set("Depth", "8 bpp (256 grays)").set("Progressive", true).ok();
    });
    command_log().open(folder.path("log"), "wb");
    EXPECT_TRUE(params.edit_options({}));
    // Closed before the log is read, so that its text has reached the disk.
    command_log().close();
    EXPECT_EQ(params.description(), "Quality: 8 bpp (grayscale)\nProgressive: yes\nQuality preservation: 40%\n");
    EXPECT_THAT(folder.read("log"), HasSubstr("JPEG_image_output_dialog::DoDataExchange(Closing)"));
}

TEST_F(image_dialogs, tiff_refuses_jpeg_at_8_bits) {
    TIFF_write_params params;
    user.expect("TIFF/GeoTIFF Output Options", [](dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Compression"), ElementsAre("None", "LZW", "ZIP", "JPEG"));
        // The quality controls depend on the compression: the field is disabled and the slider
        // hidden until JPEG is chosen.
        EXPECT_FALSE(dialog.enabled("JPEG quality"));
        EXPECT_FALSE(dialog.visible("JPEG quality slider"));
        dialog.set("Compression", "JPEG").set("JPEG quality slider", 60).set("Quality", "8 bpp (256 colors)");
        // A refused dialog stays open, so the depth can be changed and confirmed in the same
        // script.
        EXPECT_EQ(dialog.refusal(), "TIFF driver does not support 8-bit JPEG compression.");
        dialog.set("Quality", "24 bpp (millions of colors)").ok();
    });
    EXPECT_TRUE(params.edit_options({}));
    EXPECT_EQ(params.description(), "Quality: 24 bpp\nCompression: JPEG\nJPEG quality: 60%\n");
}

// The depths that a command allows narrow the PNG and GIF options alone; BMP, JPEG and TIFF offer both of theirs
// whatever the command passes, and write an 8-bit picture, with a palette made, when 8 bits are chosen. The allowed
// depths here are Raytrace to Disk's.
TEST_F(image_dialogs, only_some_formats_narrow_their_depths_to_what_the_command_allows) {
    // 8 is left out on purpose of the check: a format that still offers 8 bpp ignores this list.
    const std::array full_colour{15, 16, 24, 32, 48};
    BMP_write_params bmp;
    JPEG_write_params jpeg;
    TIFF_write_params tiff;
    PNG_write_params png;
    const struct {
        // A reference, so the loop can set the depth and see the dialog's change although each is
        // const.
        image_write_params& params;
        const char* title;
        const char* depth_field;
        std::vector<std::string> offered;
        int after;  // the depth of params set to 8 bits, once confirmed
    } cases[] = {
        {bmp, "Windows BMP Output Options", "Quality", {"8 bpp (256 colors)", "24 bpp (millions of colors)"}, 8},
        {jpeg, "JPEG Output Options", "Depth", {"8 bpp (256 grays)", "24 bpp (millions of colors)"}, 8},
        {tiff, "TIFF/GeoTIFF Output Options", "Quality", {"8 bpp (256 colors)", "24 bpp (millions of colors)"}, 8},
        {png, "PNG Output Options", "Quality", {"16 bpp (65,536 grays)", "24 bpp (millions of colors)"}, 16},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        // Starts from a depth that the list does not allow. PNG then preselects 16, and confirming
        // without touching the field stores it, while the other three keep 8.
        each.params.bpp = 8;
        user.expect(each.title, [&each](dialog_driver& dialog) {
            EXPECT_THAT(dialog.entries(each.depth_field), testing::ElementsAreArray(each.offered));
            dialog.ok();
        });
        EXPECT_TRUE(each.params.edit_options(full_colour));
        EXPECT_EQ(each.params.bpp, each.after);
    }
}

TEST_F(image_dialogs, channels_are_mapped_row_by_row) {
    channel_mapping mapping;
    user.expect("Channel Mapping", [](dialog_driver& dialog) {
        EXPECT_FALSE(dialog.visible("Map 3"));
        // Row 1 cannot be switched off: the check mark is still there after the attempt.
        dialog.set("Overall interpretation", "RGB").set("Map 1", false);
        EXPECT_TRUE(dialog.checked("Map 1"));
        // RGB has three roles, so a third row has appeared but no fourth.
        EXPECT_FALSE(dialog.visible("Map 4"));
        // Row 2 is not mapped, so its role cannot be chosen, and it adds no pair to the result
        // below.
        EXPECT_FALSE(dialog.enabled("Role 2"));
        // Two rows may not take the same channel. Row 1 moves to channel 3, which is refused until
        // row 3 moves to channel 1.
        dialog.set("Map 3", true).set("Channel 1", 3);
        EXPECT_EQ(dialog.refusal(), "Invalid channel assignments made");
        dialog.set("Channel 3", 1).ok();
    });
    ask_channel_mapping(mapping, 3);
    // Each pair is a channel counted from 1 and a role counted from 0: channel 3 gives red and
    // channel 1 gives blue.
    EXPECT_EQ(mapping, (channel_mapping{color_space::rgb, {{3, 0}, {1, 2}}}));

    user.expect_cancel("Channel Mapping");
    // Cancelling is reported by an exception here, whereas the other dialogs return false.
    EXPECT_THROW(ask_channel_mapping(mapping, 3), user_cancelled_process);
}

TEST_F(image_dialogs, the_output_follows_its_format_and_is_written) {
    using enum data_format_id;
    user.expect("Save Picture", [&](dialog_driver& dialog) {
        EXPECT_THAT(dialog.text("Description"), HasSubstr("Quality preservation: 75%"));
        // Choosing another format also changes the extension of the path: a.jpg ends up as a.png,
        // the file that is read below.
        dialog.set("File", folder.path("a.jpg")).set("Format", "GIF");
        EXPECT_FALSE(dialog.enabled("Options"));
        dialog.set("Format", "PNG bitmap").press("Options");
        EXPECT_EQ(dialog.text("Description"), "Quality: 16 bpp (grayscale)");
        dialog.ok();
    });
    // Queued before the call below, because pressing Options opens this dialog while the first one
    // is still running.
    user.expect("PNG Output Options", [](dialog_driver& dialog) {
        // The command allows 16 and 24 bits, and PNG offers both.
        EXPECT_EQ(dialog.entries("Quality").size(), 2u);
        dialog.set("Quality", "16 bpp (65,536 grays)").ok();
    });
    painted picture({2, 2}, [](int, int) { return _RGBcolor{}; });
    image_output_ref file;
    EXPECT_TRUE(choose_and_write_image("Save Picture", file, picture, {.default_format = jpeg, .depths = {16, 24}}));
    // The escape ends before P, which is no hexadecimal digit, so this is the start of the PNG
    // signature.
    EXPECT_THAT(folder.read("a.png"), StartsWith("\x89PNG"));

    // Cancelling discards the switch to GIF: the reference keeps its PNG options with 16 bits.
    user.expect("Again", [](dialog_driver& dialog) { dialog.set("Format", "GIF").cancel(); });
    EXPECT_FALSE(choose_image_output("Again", file));
    EXPECT_EQ(file.write_params()->bpp, 16);

    user.expect_ok("Without PNG");
    // The reference still says PNG, which is not offered here, so the first offered format takes
    // its place.
    EXPECT_TRUE(choose_image_output("Without PNG", file, {.formats = {bmp, tiff}}));
    EXPECT_EQ(file.format(), bmp);
    EXPECT_TRUE(file.is_usable());
}

// What the dialog shows is what is written: a typed extension, even one that another offered format claims, leaves
// the chosen format and its options as they are.
TEST_F(image_dialogs, an_output_keeps_its_chosen_format_whatever_extension_is_typed) {
    using enum data_format_id;
    for (const char* name : {"scene.exr", "SCENE.EXR", "scene.bmp", "scene.unknown"}) {
        user.expect("Raytrace to Bitmap", [&](dialog_driver& dialog) {
            // The default format is preselected although it stands last in the list.
            EXPECT_EQ(dialog.text("Format"), "Radiance bitmap");
            dialog.set("File", folder.path(name)).ok();
        });
        // A new reference for each name, so that no choice carries over from the pass before.
        image_output_ref file;
        EXPECT_TRUE(
            choose_image_output("Raytrace to Bitmap", file,
                                {.formats = {bmp, png, jpeg, tiff, openexr, radiance}, .default_format = radiance}));
        EXPECT_EQ(file.format(), radiance) << name;
        EXPECT_TRUE(file.is_usable()) << name;
        EXPECT_EQ(file.path().str(), folder.path(name));
    }
}

TEST_F(image_dialogs, an_input_must_exist_and_may_be_a_folder) {
    // Writing the file also makes the folder scene.1 around it; scene.2 is never made and so is
    // refused.
    folder.write("scene.1/attrib", "");
    user.expect("Image Input Reference", [&](dialog_driver& dialog) {
        dialog.set("File", folder.path("scene.2"));
        EXPECT_EQ(dialog.refusal(), "Please specify a valid pathspec.");
        // Changing the format of an input leaves the path alone, unlike that of an output.
        dialog.set("Format", "Vexcel MFF2");
        EXPECT_EQ(dialog.text("File"), folder.path("scene.2"));
        // An MFF2 image is a folder, so Browse opens a folder chooser, which is answered by the
        // script below.
        dialog.press("Browse").ok();
    });
    user.expect("Choose folder containing image data",
                [&](dialog_driver& dialog) { dialog.choose_file(folder.path("scene.1")); });
    image_input_ref file;
    // With an empty title the dialog shows its own, "Image Input Reference".
    EXPECT_TRUE(choose_image_input("", file));
    EXPECT_EQ(file.format(), data_format_id::mff2);
    EXPECT_EQ(file.path().str(), folder.path("scene.1"));
}

TEST_F(image_dialogs, an_input_is_read_with_the_format_that_its_extension_names) {
    const struct {
        const char* name;
        data_format_id expected;
    } cases[] = {
        {"picture.png", data_format_id::png},
        {"PICTURE.PNG", data_format_id::png},
        {"picture.bmp", data_format_id::bmp},
        {"picture.unknown", data_format_id::bmp},  // no format claims it: the chosen one stays
    };
    for (const auto& [name, expected] : cases) {
        // An empty file will do, since the dialog needs it to exist and goes by its extension, not
        // by its contents.
        const std::string path = folder.write(name, "");
        user.expect("Choose Texture", [&](dialog_driver& dialog) {
            EXPECT_EQ(dialog.text("Format"), "Windows BMP");
            dialog.set("File", path).ok();
        });
        image_input_ref file;
        EXPECT_TRUE(choose_image_input("Choose Texture", file, {.default_format = data_format_id::bmp}));
        EXPECT_EQ(file.format(), expected) << name;
        EXPECT_EQ(file.path().str(), path);
    }
}

TEST_F(image_dialogs, a_texture_is_chosen_and_placed) {
    const std::string path = folder.write("a.tif", "");
    texdrape map;
    // These values differ from what Reset restores, so the result shows which fields it touched.
    map.offset_x = 0.1f;
    map.tiled = true;
    map.angle = 20;
    map.scale_x = map.scale_z = 0.4f;
    user.expect("Water Texture Properties", [](dialog_driver& dialog) {
        EXPECT_FALSE(dialog.enabled("Detach"));
        // Reset comes before the angle and scale are typed, or it would undo them. The angle is
        // brought into the range of a full turn: -90 becomes 270.
        dialog.press("Change").press("Reset").set("Angle", -90).set("Scale y", 25);
        EXPECT_TRUE(dialog.enabled("Detach"));
        dialog.set("Use coordinate system", true);
        // The coordinate system takes over the placement, so the scale is locked, but the 25%
        // typed before is still stored as 0.25.
        EXPECT_FALSE(dialog.enabled("Scale y"));
        dialog.ok();
    });
    user.expect("Choose Water Texture Bitmap", [&](dialog_driver& dialog) { dialog.set("File", path).ok(); });
    image_input_ref chosen;
    EXPECT_TRUE(edit_texdrape(map, chosen, "Water"));
    EXPECT_EQ(chosen.path().str(), path);
    EXPECT_EQ(chosen.format(), data_format_id::tiff);
    EXPECT_EQ(std::tuple(map.angle, map.offset_x, map.scale_z, map.tiled, map.use_cs),
              std::tuple(270.0f, 0.5f, 0.25f, false, true));
}

TEST(placement_preview, outlines_the_image_and_its_repeats) {
    texture_placement placement{.tiled = true, .angle = 90, .scale_x = 0.6f, .scale_z = 0.2f};
    // Draws anew on each call and sees placement by reference, so later changes to it take effect.
    const auto grey_at = [&](int x, int y) { return draw_placement_preview(placement, {100, 100}).color_at(x, y).red; };
    // The centre stays white because the image is drawn as an outline, not filled.
    EXPECT_EQ(grey_at(50, 50), 255);
    // The left edge is at 50 - 20 / 2 = 40, and the top edge checked next at 50 - 60 / 2 = 20.
    EXPECT_LT(grey_at(40, 50), 64);  // upright now: 20 wide and 60 high
    EXPECT_LT(grey_at(50, 20), 64);
    // The neighbouring copy lies 20 further left, so its edge is at 40 - 20 = 20, drawn in a
    // lighter grey.
    EXPECT_THAT(grey_at(20, 50), testing::AllOf(testing::Gt(128), testing::Lt(255)));

    // Turned counterclockwise, the right end of a flat image rises.
    placement = {.angle = 45, .scale_x = 0.566f, .scale_z = 0.01f};
    // Half the length is 28.3, which at 45 degrees reaches 20 right and 20 up, to (70, 30). The
    // point 15 right and 15 up lies on that line.
    EXPECT_LT(grey_at(65, 35), 64);
    // An image without height is not outlined at all.
    placement.scale_z = 0;
    EXPECT_EQ(grey_at(65, 35), 255);
    // A huge scale must neither overflow the coordinates nor put a line through the centre.
    placement = {.tiled = true, .angle = 30, .scale_x = 1e30f};
    EXPECT_EQ(grey_at(50, 50), 255);
}

}  // namespace
}  // namespace quorin
