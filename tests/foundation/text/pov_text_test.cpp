// Text for the raytracer's scene files.
#include "foundation/text/pov_text.h"

#include <gmock/gmock.h>

#include "foundation/datasets/io_ref.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

// Checks the scene text in two ways: byte for byte against fixed lines, and by letting povray
// render scenes that use it. The first covers number format, line ends and the refused image type,
// the second whether povray finds and accepts the image maps.
TEST(pov_text, writes_three_decimals_and_transmit_for_opacity) {
    EXPECT_EQ(format_pov_color({1, 0.5f, 0}), "color <1.000, 0.500, 0.000>");

    const test::scratch_folder folder;
    diskfile file(folder.path("lines"), "wb");
    // The file stores transmit, which is one minus the opacity: 0.25 becomes 0.750.
    write_pov_color_rgbt(file, {0, 0.2f, 1}, 0.25f, "\t");
    write_pov_image_map(file, {"maps/a.png", data_format_id::png}, false, "  ");
    // The refusal comes before anything is written, as the expected text below has no trace of
    // this map.
    EXPECT_THROW(write_pov_image_map(file, {"a.qi", data_format_id::qi}, true, "  "), bad_filetype);
    file.close();
    EXPECT_EQ(folder.read("lines"),
              "\tcolor rgbt <0.000, 0.200, 1.000, 0.750>\r\n"
              "  image_map { png \"maps/a.png\" map_type 0 interpolate 2 once }\r\n");
}

TEST(pov_text, image_maps_render_in_povray) {
    const test::scratch_folder folder;
    const auto render = [&](const std::string& options) {
        test::shell_output("cd " + folder.path() + " && povray -D +W8 +H8 " + options);
    };
    folder.write("red.pov", "background { rgb <1, 0, 0> }");

    const struct {
        const char* made_by;
        const char* name;
        data_format_id format;
    } images[] = {
        {"+FN +Ored.png", "red.png", data_format_id::png},
        {"+FT +Ored.tga", "red.tga", data_format_id::tga},
        {"+FB +Ored.bmp", "red.bmp", data_format_id::bmp},
        {"+FN +Oq.png && mv q.png 'a\"b.png'", "a\"b.png", data_format_id::png},
    };
    for (const auto& image : images) {
        render(std::string("red.pov ") + image.made_by);
        diskfile scene(folder.path("wall.pov"), "wb");
        // The plane faces the default camera, and emission makes it show its own colour without a
        // light.
        scene.puts("plane { z, 1 finish { emission 1 } pigment {\n");
        write_pov_image_map(scene, {image.name, image.format}, true, "\t");
        scene.puts("} }\n");
        // Closing writes out the buffered text before povray opens the file.
        scene.close();

        render("wall.pov +FP +Owall.ppm");
        // The last three bytes are the bottom right pixel. It lies below the unit square of the
        // map, so it is red only if the image repeats. The length is given because the literal
        // contains zeros.
        EXPECT_THAT(folder.read("wall.ppm"), testing::EndsWith(std::string("\xff\0\0", 3))) << image.name;
    }
}

}  // namespace
}  // namespace quorin
