// The shape list: its text, its errors and its outlines on the map.
#include "scene/shapes/shape_list.h"

#include <GL/gl.h>
#include <gmock/gmock.h>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "heightfield/surface/geometry_obtainer.h"
#include "platform/opengl/gl_context.h"
#include "scene/paths/bezier_path.h"
#include "scene/paths/path_files.h"
#include "scene/shapes/hf_scene_object.h"
#include "support/expect_vector.h"
#include "support/grids.h"
#include "support/message_recorder.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// A white wall facing +z, from (0, 0) to (30, 40).
struct wall : geometry_obtainer {
    // Maps uv from 0 to 1 onto the wall. Either pointer may be null when the caller wants only the
    // other value.
    void obtain(FPoint uv, FVector* point, FVector* normal) const override {
        if (point) *point = {uv.x * 30, uv.y * 40, 0};
        if (normal) *normal = FVector::unit_z();
    }
    void color_at(const FVector&, _RGBcolor& color) override { color = {1, 1, 1}; }
};

// Keeps the start of an outline and the ends of its lines in one list, so a closed outline shows
// its first point twice.
struct outline_recorder : CDrawer {
    void move_to(float x, float z) override { points.push_back({x, z}); }
    void draw_line(float x, float z) override { points.push_back({x, z}); }
    std::vector<FPoint> points;
};

// The surface is set before any load, and the images lie in the same folder as the shape file,
// which names them by relative paths.
struct shape_list_test : testing::Test {
    shape_list_test() {
        shapes.surface = &surface;
        write_tga("grey.tga", 3, 2, 8, "\0\x33\0\xff"s);
        write_tga("images/green.tga", 2, 2, 32, "\0\xff\0\xff\0\xff\0\xff\0\xff\0\xff\0\xff\0\xff"s);
        write_tga("wide.tga", 2, 4, 24, std::string(24, 'x'));
        write_tga("column.tga", 3, 1, 8, "\0\xff"s);
    }

    // Puts an 18-byte TGA header in front of the pixels, which have to fill two rows: a width of 4
    // at 24 bits takes 4 × 2 × 3 = 24 bytes. The string literals need their s suffix, because a
    // plain literal would end at its first zero byte.
    void write_tga(const char* name, char type, char width, char depth, const std::string& pixels) {
        folder.write(name, "\0\0"s + type + std::string(9, '\0') + width + "\0\2\0"s + depth + '\x20' + pixels);
    }

    void load(std::string_view text) { shapes.load(folder.write("shapes.msl", text)); }

    std::vector<FPoint> outline() {
        outline_recorder drawer;
        shapes.draw_on_map(drawer);
        return drawer.points;
    }

    // Seen along z on black, with a pixel for each unit and y upwards.
    packed_color drawn_at(int x, int y) {
        // The GL calls below act on whichever context is current, so this has to come first.
        context.make_current();
        glClear(GL_COLOR_BUFFER_BIT);
        // glOrtho multiplies the matrix that is already there; without the reset, a second call
        // would scale the picture again.
        glLoadIdentity();
        glOrtho(0, 64, 0, 64, -100, 100);
        shapes.draw_GL(false);
        dib picture(64, 64);
        context.read_pixels(picture);
        // Rows of the picture are counted from the top, while y counts from the bottom.
        return picture.get_pixel24(x, 63 - y);
    }

    test::scratch_folder folder;
    test::message_recorder boxes;
    // Declared before the shapes, so the context exists until after they are destroyed; the same
    // goes for the surface they point to.
    gl_context context{{64, 64}};
    wall surface;
    shape_list shapes;
};

TEST_F(shape_list_test, draws_every_kind) {
    load(R"(version 1.4  // a comment: box {
        heightfield { origin 0 0 size 0.5 0.25 data "grey.tga" }
        line { color 1 0 0 p1 0 60.5 0 p2 64 60.5 0 }
        polyline { color 1 1 0 count 2 points { pt 0, 58.5, 0 pt 64, 58.5, 0 } }
        triangle { color 0 0 1 p1 20 0 0 p2 30 0 0 p3 20 10 0 }
        rect { texdrape "images\green.tga" origin 40 5 0 size 8 8 1 }
        rect { color 1 0 1 texdrape "wide.tga" origin 50 5 0 size 8 8 1 }
        box { color 0 1 1 p1 0 20 0 p2 10 30 1 }
        box { texdrape "0001" "images/green.tga" origin 20 25 0 size 8 8 8 })");
    EXPECT_THAT(boxes.texts(), testing::IsEmpty());
    EXPECT_EQ(shapes.count(), 8);
    // The mesh covers 30 × 0.5 = 15 units across and 40 × 0.25 = 10 up, and takes its white from
    // the wall's color_at.
    EXPECT_EQ(drawn_at(5, 5), packed_color::white());
    // A line at 60.5 runs through the middle of pixel row 60, which avoids a rounding choice
    // between two rows.
    EXPECT_EQ(drawn_at(9, 60), (packed_color{255, 0, 0}));
    EXPECT_EQ(drawn_at(9, 58), (packed_color{255, 255, 0}));
    EXPECT_EQ(drawn_at(22, 2), (packed_color{0, 0, 255}));
    // The image is named with a backslash here, which must work like the slash used elsewhere.
    EXPECT_EQ(drawn_at(40, 5), (packed_color{0, 255, 0}));
    EXPECT_EQ(drawn_at(50, 5), (packed_color{255, 0, 255})) << "an image that is not square is no texture";
    EXPECT_EQ(drawn_at(5, 25), (packed_color{0, 255, 255}));
    EXPECT_EQ(drawn_at(20, 25), (packed_color{0, 255, 0}));
}

TEST_F(shape_list_test, reports_an_error_in_the_text_with_its_line_and_keeps_the_shapes_before_it) {
    const struct {
        std::string text;
        const char* message;
        int count = 1;
    } cases[] = {
        {"version 1.41", "shapes list file is too new for this program"},
        {"line { color 1 -0.5 0 }", "invalid color keyword argument"},
        {"line { name \"" + std::string(64, 'n') + "\" }", "invalid string keyword argument"},
        {"polyline { count 2.5 }", "invalid numeric keyword argument"},
        {"polyline { count 1e12 }", "invalid numeric keyword argument"},
        {"polyline { points { } }", "prior data item needed but not supplied"},
        {"polyline { count 1 points { pt 0 0 0 pt 1 1 1 } }", "array overflow"},
        {"box { p2 0 0 0 }", "invalid keyword encountered"},
        {"box { p1 0 0 0 size 1 1 1 }", "invalid keyword encountered"},
        {"box { texdrape \"0000\" }", "invalid string keyword argument"},
        {"rect { orient 1 0 0  1 0 0  0 0 1 }", "mathematical error", 2},
        {"heightfield { data \"grey.tga\" }", "displacement map size is zero", 2},
        {"heightfield { size 1 1 data \"wide.tga\" }", "displacement map must be 8-bit", 2},
    };
    for (const auto& each : cases) {
        boxes.clear();
        load("// lines end in all three ways\r\nline { }\r" + each.text + "\nline { }");
        EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: "s + each.message + " (line 3)")) << each.text;
        EXPECT_EQ(shapes.count(), each.count) << each.text;
        EXPECT_EQ(drawn_at(5, 5), packed_color::black());
    }
}

// Errors in the text end up in a message box, but a missing or empty file is thrown to the caller.
// The shapes then no longer belong to a path, so the path is cleared while they stay.
TEST_F(shape_list_test, a_file_that_cannot_be_read_keeps_the_shapes_and_loses_the_path) {
    load("line { }");
    EXPECT_THROW(shapes.load(folder.path("none.msl")), file_not_found);
    EXPECT_THROW(load(""), file_empty);
    EXPECT_EQ(shapes.count(), 1);
    EXPECT_TRUE(shapes.path().empty());
}

TEST_F(shape_list_test, outlines_on_the_map) {
    // The corners are given in mixed order on purpose of x and z: the outline still runs from the
    // lowest corner, and y is left out.
    load("box { p1 4 0 2 p2 0 1 0 }");
    EXPECT_THAT(outline(), ElementsAre(FPoint{0, 0}, FPoint{4, 0}, FPoint{4, 2}, FPoint{0, 2}, FPoint{0, 0}));
    load("box { rotate 30  1 0 0 }");
    EXPECT_EQ(outline().size(), 17u);

    bezier_path path;
    path.move_to({1, 2});
    path.curve_to({1, 5}, {4, 5}, {4, 2});
    diskfile file(folder.path("path.msl"), "wb");
    write_as_text(path, file, "msl", {}, {.samples_per_curve = 2});
    file.close();
    // Reads back what the path writer produced, so both sides have to agree on the format. The
    // middle point is (1 + 3 + 12 + 4) / 8 = 2.5 and (2 + 15 + 15 + 2) / 8 = 4.25.
    shapes.load(folder.path("path.msl"));
    EXPECT_THAT(outline(), ElementsAre(FPoint{1, 2}, FPoint{2.5f, 4.25f}, FPoint{4, 2}));
}

TEST_F(shape_list_test, transparent_rectangles_come_last_from_far_to_near_and_face_the_eye) {
    load(R"(rect { name "near" texdrape "images/green.tga" origin 5 0 0 billboard }
            rect { name "far" texdrape "images/green.tga" }
            rect { name "opaque" billboard })");
    // Seen from x = 10, "near" is 5 away and "far" 10. The rectangle without a texture goes first
    // whatever its distance.
    shapes.sort_far_to_near({10, 0, 0});
    shapes.face_billboards({10, 7, 0});
    const auto all = shapes.all();
    EXPECT_EQ(all[0]->name + all[1]->name + all[2]->name, "opaquefarnear");
    // This one is a billboard too, but it has no texture and is not turned.
    EXPECT_EQ(all[0]->orientation, CFMatrix());
    // The eye's height of 7 plays no part: the rectangle turns about the vertical only and stays
    // upright.
    EXPECT_TRUE(is_near(all[2]->orientation.forward, FVector{-1, 0, 0}));
}

TEST_F(shape_list_test, rays_meet_rectangles_and_boxes) {
    load("rect { origin 0 0 10 size 4 2 1 }  box { origin 0 0 10 size 2 2 2 rotate 45  0 1 0 }");
    const scene_object& rect = *shapes.all()[0];
    const FVector ahead = FVector::unit_z();
    // The origin is the rectangle's centre, so a width of 4 reaches to x = 2, and the edge itself
    // still counts as a hit.
    EXPECT_EQ(rect.intersect_ray({{2, 0.5f, 0}, ahead}), (FVector{2, 0.5f, 10}));
    // Coordinates run from 0 to 1 across the rectangle: (1 + 2) / 4 = 0.75 and (-0.5 + 1) / 2 =
    // 0.25.
    EXPECT_EQ(rect.surface_coords({1, -0.5f, 10}), (FPoint{0.75f, 0.25f}));
    EXPECT_FALSE(rect.intersect_ray({{0, 1.1f, 0}, ahead}));
    // The ray starts beyond the rectangle, and a hit behind its start does not count.
    EXPECT_FALSE(rect.intersect_ray({{0, 0, 11}, ahead}));
    // The ray test takes the box as unrotated and meets its front face at 10 - 1 = 9; the edge of
    // a box turned by 45 degrees would be at about 8.59.
    EXPECT_EQ(shapes.all()[1]->intersect_ray({{}, ahead}), (FVector{0, 0, 9}));
}

TEST_F(shape_list_test, grounding_lifts_rectangles_and_builds_meshes) {
    load(R"(rect { color 1 0 0 origin 0 0 0 size 8 4 1 grounded 20 }  heightfield { size 1 1 data "grey.tga" })");
    const test::grid ground({{30, 30}, {30, 30}});
    shapes.adapt_to_heightfield(ground);
    // The lower edge stands 20 above the ground at 30, so the rectangle begins at 50.
    EXPECT_EQ(drawn_at(2, 51), (packed_color{255, 0, 0}));
    EXPECT_EQ(drawn_at(2, 49), packed_color::black());

    // The diagonal is 50, so level 255 stands 5 off the wall.
    auto& mesh = dynamic_cast<hf_scene_object&>(*shapes.all()[1]);
    ASSERT_EQ(mesh.vertices().size(), 4u);
    // Vertices follow the image row by row. The second pixel is 0x33 = 51, which gives 51 / 255 ×
    // 5 = 1 off the wall; y is raised by 0.02.
    EXPECT_TRUE(is_near(mesh.vertices()[1], FVector{30, 0.02f, 1}));
    EXPECT_TRUE(is_near(mesh.vertices()[3], FVector{30, 40.02f, 5}));

    // Taking away the image that the mesh was built from must empty the mesh as well.
    shapes.replace_bitmap(mesh.displacement.image(), nullptr);
    EXPECT_THAT(mesh.vertices(), testing::IsEmpty());

    // An image one post wide has no spacing between its posts.
    load(R"(heightfield { size 1 1 data "column.tga" })");
    shapes.adapt_to_heightfield(ground);
    EXPECT_THAT(dynamic_cast<hf_scene_object&>(*shapes.all()[0]).vertices(), testing::IsEmpty());
    EXPECT_EQ(drawn_at(0, 0), packed_color::black());
}

}  // namespace
}  // namespace quorin
