// Shading the heixels: colour bands, lighting and water.
#include <gtest/gtest.h>

#include <vector>

#include "document/doc.h"
#include "foundation/drawing/dib.h"
#include "heightfield/surface/normals.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "views/shading/hf_shading_context.h"
#include "views/shading/visualization.h"

namespace {

using namespace mesaform;
using quorin::_RGBcolor;

// Checks the colours that hf_shading_context gives to heixels and points on small grids whose
// results can be worked out by hand. Each test changes the posts, the two visualizations or the
// options of one context, calls begin(), and compares what it shades with an expected colour. Ways
// of shading many heixels at once are checked against shade_heixel(), which gives one.
constexpr _RGBcolor low{0, 0.6f, 0};
constexpr _RGBcolor high{1, 1, 1};

// Allows the three channels to differ by less than 0.005 in total. A channel that is not a number
// fails too, since the comparison is then false.
testing::AssertionResult is(const _RGBcolor& actual, const _RGBcolor& expected) {
    const _RGBcolor off = actual - expected;
    if (std::abs(off.r) + std::abs(off.g) + std::abs(off.b) < 0.005f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is " << actual.r << ", " << actual.g << ", " << actual.b;
}

struct shading : ::testing::Test {
    doc document;  // flat, 64 by 64
    quorin::heightfield& hf = document.hf;
    hf_visualization land;
    water_visualization water;
    // Must stay below the three members it is built from, as members are constructed in the order
    // of their declaration.
    hf_shading_context context{document, land, water};

    shading() {
        test::set_posts(hf, 64, 64, [](int, int) { return 0.0f; });
        context.lighting_quality = lighting_level::none;
    }

    // Calls begin() each time, so that a test can change posts or options between two calls.
    _RGBcolor at(int column, int row) {
        context.begin();
        return context.shade_heixel(column, row);
    }
};

TEST_F(shading, bands_span_the_range_and_hold_beyond_it) {
    EXPECT_TRUE(is(at(5, 5), low));

    // Heights run from 10 to 50. Column 20 is 30 high, halfway, and so gets the mean of low and
    // high: (0.5, 0.8, 0.5).
    test::set_posts(hf, 64, 64, [](int column, int) { return 10.0f + std::min(column, 40); });
    EXPECT_TRUE(is(at(20, 5), {0.5f, 0.8f, 0.5f}));
    // Written straight into the posts, without update_range(), so the bands still span 10 to 50.
    // That is why a point at 51 below is already fully high.
    hf.post(1, 1) = 1e30f;
    hf.post(2, 2) = -5000;
    EXPECT_TRUE(is(at(1, 1), high));
    EXPECT_TRUE(is(at(2, 2), low));
    EXPECT_TRUE(is(context.shade_point({0, 51, 0}), high));
}

TEST_F(shading, real_unit_maps_go_by_metres) {
    document.coordsys()->elevation()->set_units(quorin::measurement::find_unit("km"));
    // One step of height in kilometres, times 1000 for metres. The upper entry lies 8 steps up, so
    // heights of 2 and 4 get 2/8 and 4/8 of its red.
    const double metres_per_step = document.elevation_mapping()->to_real_span(1) * 1000;
    land.colormap = {};
    land.colormap.set_real_units(true);
    land.colormap.add_entry({0, 0, 0}, 0);
    land.colormap.add_entry({1, 0, 0}, 8 * metres_per_step);
    test::set_posts(hf, 64, 64, [](int column, int) { return column < 10 ? 2.0f : 4.0f; });
    EXPECT_TRUE(is(at(0, 0), {0.25f, 0, 0}));
    EXPECT_TRUE(is(at(20, 0), {0.5f, 0, 0}));
}

TEST_F(shading, pixels_are_truncated_and_the_quick_path_agrees_with_the_full_one) {
    quorin::dib picture(30, 20);
    context.lighting_quality = lighting_level::quick;
    context.begin();
    context.shade_bgr(picture, {0, 0, 3, 3}, 1);
    // The quick light gives flat ground 0.75 of its colour: 255 × 0.6 × 0.75 = 114.75, truncated.
    EXPECT_EQ(picture.get_pixel24(3, 3), (quorin::packed_color{0, 114, 0}));

    test::set_posts(hf, 64, 64, test::rough);
    context.begin();
    // The last argument steps over columns only: columns 3 to 62 by 2 fill the 30 pixels of a row,
    // and rows 7 to 26 fill all 20 rows. Pixel (29, 19) is thus heixel (3 + 29 × 2, 7 + 19) = (61,
    // 26).
    context.shade_bgr(picture, {3, 7, 62, 26}, 2);
    std::vector<_RGBcolor> patch(3 * 2);
    // Steps of 4 and 5 pick columns 3, 7 and 11 and rows 7 and 12, six heixels, of which the last
    // is (11, 12).
    context.shade_patch(patch, {3, 7, 11, 12}, 4, 5);
    EXPECT_EQ(patch[5], context.shade_heixel(11, 12));
    EXPECT_EQ(picture.get_pixel24(29, 19).green, static_cast<int>(context.shade_heixel(61, 26).g * 255));
}

// A row of heixels shaded at once has the colours of each heixel alone, with the bands alone and with every option that
// adds to them.
TEST_F(shading, a_row_of_heixels_has_the_colours_of_each_alone) {
    test::set_posts(hf, 64, 64, test::rough);
    // The water level below is set at 40% of the range, so the range has to be brought up to date
    // first.
    hf.update_range();
    document.set_water_level(hf.current_min() + 0.4f * (hf.current_max() - hf.current_min()));
    // Lies in the row under test, so that the mask is not the same all along it.
    document.selection.set_value(12, 9, 40000);
    const auto expect_the_row_alike = [&](const char* options) {
        context.begin();
        // Indexed by grid column, so it has room for all 64 although only columns 3 to 60 are
        // compared.
        std::vector<_RGBcolor> row(64);
        context.shade_heixels(9, 3, 61, row);
        for (int column = 3; column < 61; ++column) {
            // Compares exactly, without the tolerance of is(). A failure leaves only this lambda,
            // so the options after it are still tried.
            ASSERT_EQ(row[static_cast<std::size_t>(column)], context.shade_heixel(column, 9)) << options << column;
        }
    };
    expect_the_row_alike("bands alone, at ");
    context.lighting_quality = lighting_level::quick;
    expect_the_row_alike("quick light, at ");
    context.lighting_quality = lighting_level::none;
    context.tint_under_water = true;
    expect_the_row_alike("under water, at ");
    context.tint_under_water = false;
    context.show_mask = true;
    expect_the_row_alike("mask, at ");
    context.show_mask = false;
    context.shadows = true;
    context.light_position = {0, 30, 1000};
    expect_the_row_alike("shadows, at ");
}

TEST_F(shading, water_tints_what_lies_below_it) {
    hf.post(9, 9) = 10;
    hf.update_range();
    document.set_water_level(5);
    context.tint_under_water = context.use_water_opacity = true;
    context.water_opacity = 0.5f;
    // The ground at height 0 is under the water at 5: half of low's 0.6 green and half of the
    // water's blue give (0, 0.3, 0.5). The post of height 10 stands clear and keeps its colour.
    EXPECT_TRUE(is(at(1, 1), {0, 0.3f, 0.5f}));
    EXPECT_TRUE(is(at(9, 9), high));
    context.use_water_opacity = false;
    EXPECT_TRUE(is(at(1, 1), {0, 0, 1}));
    context.use_water_texture = true;  // of which there is none
    EXPECT_TRUE(is(at(1, 1), low));
}

TEST_F(shading, a_texture_is_blended_by_its_alpha_and_opacity) {
    // A Targa file of one red pixel, 40% opaque.
    const std::string targa("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\x08\0\0\xff\x66", 22);
    const test::scratch_folder folder;
    land.texture.load(quorin::image_input_ref(folder.write("red.tga", targa)));
    context.use_texture = true;
    context.texture_opacity = 0.5f;
    // Alpha 0.4 times opacity 0.5 gives the red a share of 0.2, and the green keeps 0.6 × 0.8 =
    // 0.48.
    EXPECT_TRUE(is(at(7, 7), {0.2f, 0.48f, 0}));
    EXPECT_TRUE(is(context.shade_point({7.5f, 0, 7.5f}), {0.2f, 0.48f, 0}));
}

TEST_F(shading, the_mask_sets_the_brightness) {
    document.selection.set_value(1, 1, 0);
    document.selection.set_value(2, 1, 65535);
    context.show_mask = true;
    context.selected_brightness = 2;
    // An unselected heixel is shown at half brightness, 0.6 × 0.5 = 0.3; a fully selected one at 2
    // would reach 1.2 and is held at 1.
    EXPECT_TRUE(is(at(1, 1), {0, 0.3f, 0}));
    EXPECT_TRUE(is(at(2, 1), {0, 1, 0}));
}

TEST_F(shading, light_follows_the_normal) {
    context.lighting_quality = lighting_level::quick;
    context.light_position = {3, 100, 3};
    context.begin();
    EXPECT_TRUE(is(context.shade_point({0, 1, 0}, {3, 0, 3}), low));
    EXPECT_TRUE(is(context.shade_point({0, 1, 0}, {3, 200, 3}), {0, 0, 0}));
    // The point is the light's own position, from which no direction to the light can be had; the
    // result must be black, not an undefined number.
    EXPECT_TRUE(is(context.shade_point({0, 1, 0}, {3, 100, 3}), {0, 0, 0}));

    // A slope of 45 degrees that faces the first row, which in the scene is +z.
    test::set_posts(hf, 64, 64, [](int, int row) { return static_cast<float>(row); });
    // With white ground, the result is the colour of the light alone.
    land.colormap.set_two_color_ramp(high, high);
    context.light_by_normal = true;
    context.light_color = {1, 0.5f, 2};
    // So far away that its direction is nearly the same for every heixel, and along the slope's
    // normal. The light's blue of 2 is held at 1 in the result.
    context.light_position = {0, 1e6f, 1e6f};
    EXPECT_TRUE(is(at(30, 30), {1, 0.5f, 1}));
    context.light_position = {0, 1, -1e6f};
    EXPECT_TRUE(is(at(30, 30), {0, 0, 0}));
}

TEST_F(shading, a_wall_casts_a_shadow_away_from_the_light) {
    test::set_posts(hf, 64, 64, [](int, int row) { return row == 20 ? 20.0f : 0.0f; });
    context.shadows = true;
    // The light comes in at about 45 degrees from the side of the first row, so the wall of 20 at
    // row 20 shades about 20 rows behind it: row 30 is in shadow, row 50 is past its end, and row
    // 10 lies on the lit side.
    context.light_position = {0, 1000, 1000};
    EXPECT_TRUE(is(at(30, 30), low * 0.5f));
    EXPECT_TRUE(is(at(30, 10), low));
    EXPECT_TRUE(is(at(30, 50), low));
}

TEST_F(shading, the_best_lighting_interpolates_normals_for_the_pass_only) {
    set_interpolate_normals(hf, false);
    context.lighting_quality = lighting_level::best;
    context.begin();
    // The setting belongs to the heightfield, not to the context, so begin() has to be paired with
    // end() for it to go off again.
    EXPECT_TRUE(interpolates_normals(hf));
    context.end();
    EXPECT_FALSE(interpolates_normals(hf));
}

}  // namespace
