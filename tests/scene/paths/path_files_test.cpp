// Reading and writing files of vector paths.
#include "scene/paths/path_files.h"

#include <gmock/gmock.h>

#include "foundation/files/diskfile.h"
#include "scene/paths/bezier_shape.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

// Passes drawings through temporary files, in both directions: text is read into shapes until no
// further path is found, and paths are written out and compared as text. One shape object goes
// into every read, so settings made before one path can still hold for the next. The scratch
// folder is declared before the file in both helpers, so that the file is gone before its folder
// is.
std::vector<bezier_shape> shapes_in(std::string_view drawing) {
    const test::scratch_folder folder;
    diskfile file(folder.write("drawing.ai", drawing), "rb");
    std::vector<bezier_shape> shapes;
    for (bezier_shape shape; read_vector_path(shape, file);) shapes.push_back(shape);
    return shapes;
}

std::string text_of(const bezier_path& path, std::string_view format, const polyline_options& options = {}) {
    const test::scratch_folder folder;
    diskfile file(folder.path("path"), "wb");
    write_as_text(path, file, format, {}, options);
    // Closing comes before reading back, or text still in the file's buffer would be missing.
    file.close();
    return folder.read("path");
}

TEST(path_files, reads_path_after_path_with_paint_and_notes) {
    const auto shapes = shapes_in(
        "%!PS-Adobe\r\n9 9 m\r\nS\r\n%%EndSetup\r\n"
        "%AI3_Note:old \n%AI5_NoteMore:\nroad\n0.2 0.4 0.6 Xa\n0 0 0 0.25 K\n3 w\n"
        "0 0 m\n10 0 L\n1 2 3 4 5 6c\n12 5 10 10 v\nb\n"
        "0.5 g\n1 1 m\n2 3 4 4 Y\nF\n/AdobeNoteAttribute (lake) XT\n"
        "%%Trailer\n5 5 m\nS\n");
    // The paths before %%EndSetup and after %%Trailer do not count.
    ASSERT_EQ(shapes.size(), 2u);

    const bezier_shape& road = shapes[0];
    // The malformed "6c" line is dropped, v takes the current point (10, 0) as its first handle,
    // and b closes the path, which adds the line back to 0 0.
    EXPECT_EQ(text_of(road, "ai"), "0 0 m\n10 0 L\n10 0 12 5 10 10 c\n0 0 L\ns\n");
    EXPECT_EQ(road.note, "old road");
    EXPECT_FLOAT_EQ(road.paint.fill_color.g, 0.3f * 0.2f + 0.59f * 0.4f + 0.11f * 0.6f);  // the grey of 0.2 0.4 0.6 Xa
    // The black part of K is taken off white: 1 - 0.25 = 0.75.
    EXPECT_EQ(road.paint.stroke_color.r, 0.75f);
    EXPECT_TRUE(road.paint.filled && road.paint.stroked);

    const bezier_shape& lake = shapes[1];
    EXPECT_EQ(text_of(lake, "AI"), "1 1 m\n2 3 4 4 4 4 C\nS\n");
    EXPECT_EQ(lake.note, "lake");
    EXPECT_EQ(lake.paint.fill_color.b, 0.5f);
    // The width was set once, ahead of the first path, and still applies to the second.
    EXPECT_EQ(lake.paint.stroke_width, 3);
    EXPECT_TRUE(lake.paint.filled && !lake.paint.stroked);
}

TEST(path_files, finds_no_path_without_a_start_and_an_end) {
    for (const char* drawing : {"", "%!PS\n%%EndSetup\n%%EOF\n", "1 1 l\n1 2 3 4 v\nn\nf\n", "0 0 m\n1 1 l\n",
                                "%!PS\n0 0 m\nS\n", "0 0 m\n%AI5_NoteMore:"}) {
        EXPECT_THAT(shapes_in(drawing), testing::IsEmpty()) << drawing;
    }
}

TEST(path_files, writes_svg_and_shape_list_forms) {
    bezier_path arch;
    arch.move_to({0, 0});
    arch.curve_to({0, 8}, {4, 8}, {4, 0.5f});
    arch.close();

    EXPECT_EQ(text_of(arch, "svg"), "<path class=\"Path\" d=\"\nM0,0\nC0,8 4,8 4,0.5\nZ\n\"/>\n");
    // The curve's middle is x = (3 × 4 + 4) / 8 = 2 and (3 × 8 + 3 × 8 + 0.5) / 8 = 6.0625. The
    // path's y is written as z, with the height between them, and closing repeats the start as the
    // fourth point.
    EXPECT_EQ(text_of(arch, "msl", {.color = {1, 0, 0}, .height = 7, .samples_per_curve = 2}),
              "polyline\n{\n\tcolor 1.000 0.000 0.000\n\tcount 4\n\tpoints\n\t{\n"
              "\t\tpt 0, 7, 0\n\t\tpt 2, 7, 6.0625\n\t\tpt 4, 7, 0.5\n\t\tpt 0, 7, 0\n\t}\n}\n");
    // An unknown format writes nothing and raises no error.
    EXPECT_EQ(text_of(arch, "dxf"), "");
}

}  // namespace
}  // namespace quorin
