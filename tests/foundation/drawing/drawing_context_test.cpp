// Drawing on a dib without Qt: shapes, XOR pens, and the runs that fill shapes.
#include "foundation/drawing/drawing_context.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace quorin {
namespace {

// Draws into small dibs and compares them with pictures written as text, one character a pixel, so
// that a failure shows the shape itself. The larger shapes are checked by counting the pixels of
// their runs against an area from geometry. A context comes from dc() of the image it draws on,
// and the image is read while that context still lives, so drawing has to reach the pixels at
// once.
constexpr packed_color white = packed_color::white();
constexpr packed_color grey = packed_color::grey(128);

// Rows end in a blank; '#' is the pen's white and 'o' the brush's grey.
std::string picture_of(const dib& image) {
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int level = image.color_at(x, y).green;
            // Any level between the extremes counts as the brush, so the picture does not depend
            // on how a colour depth rounds the grey 128.
            text += level == 0 ? '.' : level == 255 ? '#' : 'o';
        }
        text += ' ';
    }
    return text;
}

// The right end of a run is exclusive: a run from 2 to 5 counts 3 pixels. Runs that overlapped
// would be counted twice, so a sum that fits the area also speaks for runs that do not.
int pixel_count(const pixel_runs& runs) {
    int count = 0;
    for (const pixel_run& run : runs) count += run.right - run.left;
    return count;
}

TEST(drawing_context, shapes_leave_out_their_far_edges) {
    using context = drawing_context;
    // Each picture lists the five rows from the top. Lines draw their start and leave out their
    // end, corners may come in reverse order, and without a pen a rectangle of 4 by 3 fills only 3
    // by 2.
    const struct {
        std::function<void(context&)> draw;
        const char* expected;
    } cases[] = {
        {[](context& dc) {
             dc.line({0, 0}, {3, 0});
         },
         "###.. ..... ..... ..... ..... "},
        {[](context& dc) {
             dc.line({3, 3}, {0, 0});
         },
         "..... .#... ..#.. ...#. ..... "},
        {[](context& dc) {
             dc.line({0, 0}, {6, 2});
         },
         "##... ..### ..... ..... ..... "},
        {[](context& dc) {
             // The length of this line, 2^32 - 1, does not fit an int, and only five of its pixels
             // lie in the image.
             dc.line({INT_MIN, 1}, {INT_MAX, 1});
         },
         "..... ##### ..... ..... ..... "},
        {[](context& dc) {
             dc.rectangle({4, 4, 0, 0});
         },
         "####. #oo#. #oo#. ####. ..... "},
        {[](context& dc) {
             dc.rectangle({1, 1, 2, 2});
         },
         "..... .#... ..... ..... ..... "},
        {[](context& dc) {
             dc.ellipse({0, 0, 5, 5});
         },
         ".###. #ooo# #ooo# #ooo# .###. "},
        {[](context& dc) {
             dc.set_pen(null_pen);
             dc.rectangle({0, 0, 4, 3});
         },
         "ooo.. ooo.. ..... ..... ..... "},
        {[](context& dc) {
             dc.set_pen(null_pen);
             dc.polygon(std::array<int_point, 4>{{{1, 1}, {4, 1}, {4, 4}, {1, 4}}});
         },
         "..... .ooo. .ooo. .ooo. ..... "},
        {[](context& dc) {
             dc.set_pen(pen{white, 2});
             dc.line({-9, 2}, {9, 2});
         },
         "..... ##### ##### ..... ..... "},
        {[](context& dc) {
             dc.set_pen(pen{white, 3});
             // The clip leaves out its bottom row 3, so only rows 1 and 2 of the upright line
             // remain.
             dc.set_clip(pixel_rect{0, 1, 5, 3});
             dc.line({2, -9}, {2, 9});
         },
         "..... .###. .###. ..... ..... "},
    };
    for (const auto& row : cases) {
        for (const int bits : {8, 16, 24}) {
            // The same picture is expected from either row order, as y counts from the top in
            // both.
            dib image(5, 5, bits, bits == 8 ? row_order::bottom_up : row_order::top_down);
            auto dc = image.dc();
            dc.set_style({pen{white}, grey});
            row.draw(dc);
            EXPECT_EQ(picture_of(image), row.expected) << bits;
        }
    }
}

TEST(drawing_context, an_exclusive_or_pen_inverts_each_pixel_once_and_erases_itself) {
    for (const int width : {1, 4}) {
        const auto draw = [width](dib& image, raster_op op) {
            auto dc = image.dc();
            dc.set_style({pen{white, width}, hollow_brush, op});
            dc.rectangle({3, 3, 15, 12});
            dc.ellipse({22, 3, 45, 14});
            // The corners are ordered so that two sides cross. A pixel that both of them inverted
            // would turn black again and differ from the copied picture.
            dc.polygon(std::array<int_point, 4>{{{3, 20}, {30, 35}, {30, 20}, {3, 35}}});
        };
        dib copied(40, 40), inverted(40, 40);
        draw(copied, raster_op::copy);
        draw(inverted, raster_op::exclusive_or);
        EXPECT_EQ(picture_of(inverted), picture_of(copied));
        // Inverting the same pixels a second time has to restore the empty image.
        draw(inverted, raster_op::exclusive_or);
        EXPECT_EQ(picture_of(inverted), picture_of(dib(40, 40)));
    }
}

TEST(shape_runs, areas_agree_with_geometry) {
    constexpr double pi = std::numbers::pi;
    const pixel_rect clip{-500, -500, 500, 500};
    EXPECT_NEAR(pixel_count(ellipse_runs({0, 0, 200, 101}, 0, clip).interior), pi * 100 * 50.5, 40);
    int centres_in_band = 0;
    for (int y = -110; y <= 110; ++y) {
        // The box of 201 pixels has its middle on pixel 100, so offsets from it are whole numbers.
        // A pen of 7 covers the centres less than 3.5 from the circle of radius 100.
        for (int x = -110; x <= 110; ++x) centres_in_band += std::abs(std::hypot(x, y) - 100) < 3.5;
    }
    EXPECT_EQ(pixel_count(ellipse_runs({0, 0, 201, 201}, 7, clip).outline), centres_in_band);

    const auto diagonal = drawing_path::polyline(std::array<int_point, 2>{{{0, 0}, {120, 160}}});
    // The line is 200 long, by 120 and 160, and its round ends add two half discs of radius 10:
    // about 4000 + 314 pixels.
    EXPECT_NEAR(pixel_count(stroke_runs(diagonal, 20, clip)), 200 * 20 + pi * 100, 25);

    // This arch encloses 3/5 of the square of its control points, less half a row for the bottom edge that is left
    // out. The second figure cuts a hole.
    drawing_path arch;
    arch.move_to({0, 0});
    arch.bezier_to({0, -200}, {200, -200}, {200, 0});
    const int solid = pixel_count(interior_runs(arch, clip));
    EXPECT_NEAR(solid, 0.6 * 200 * 200 - 100, 50);
    arch.move_to({90, -50});
    // The fourth side is not drawn; filling closes the figure, and the hole takes 10 * 10 = 100
    // pixels.
    for (const int_point corner : {int_point{100, -50}, {100, -40}, {90, -40}}) arch.line_to(corner);
    EXPECT_EQ(pixel_count(interior_runs(arch, clip)), solid - 100);
}

TEST(shape_runs, a_slender_ellipse_still_reaches_all_four_sides_symmetrically) {
    for (const int_size size : {int_size{1, 1}, {2, 2}, {40, 2}, {2, 41}, {31, 4}}) {
        dib image(size.width, size.height);
        auto dc = image.dc();
        dc.set_style({pen{white}, grey});
        dc.ellipse(image.bounds());
        EXPECT_EQ(dc.touched(), image.bounds());
        // Each row ends in a blank, so one more in front makes the text of a picture that is
        // unchanged by a half turn read the same backwards.
        const std::string picture = ' ' + picture_of(image);
        EXPECT_EQ(picture, std::string(picture.rbegin(), picture.rend()));
    }
}

TEST(drawing_context, blits_clip_convert_overlap_and_stretch) {
    dib source(2, 2, 8, row_order::bottom_up), image(4, 3);
    source.dc().set_pixel(0, 0, white);
    source.dc().set_pixel(1, 1, grey);
    auto dc = image.dc();
    // Only the source's pixel (1, 1) lands inside, at (0, 0); the next blit likewise leaves only
    // the source's (0, 0), at (3, 1).
    dc.blit({-1, -1}, source);
    dc.blit({3, 1}, source);
    EXPECT_EQ(picture_of(image), "o... ...# .... ");
    // The image is copied onto itself one row lower. Copying from the top down would overwrite row
    // 1 before it was read, and row 2 would show "o..." instead of "...#".
    dc.blit({0, 1}, image, {0, 0, 9, 9});
    EXPECT_EQ(picture_of(image), "o... o... ...# ");

    // Each source pixel becomes 2 by 2, and the first of the four rows falls above the image.
    dc.stretch_blit({0, -1, 4, 3}, source, source.bounds());
    EXPECT_EQ(picture_of(image), "##.. ..oo ..oo ");
    dib small(2, 1);
    small.dc().stretch_blit(small.bounds(), image, {0, 1, 4, 3});
    EXPECT_EQ(picture_of(small), ".o ");
}

}  // namespace
}  // namespace quorin
