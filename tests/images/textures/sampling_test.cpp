// Sampling bitmaps: area averages, splines and transparency.
#include <gmock/gmock.h>

#include <cmath>

#include "images/bitmaps/sample_bitmaps.h"
#include "images/textures/mipmaps.h"
#include "images/textures/painted_bitmaps.h"

namespace quorin {
namespace {

using test::is_pixel;
using test::rgba;

// Compares means, samples and mipmaps with values worked out by hand on small pictures. Colours
// come back weighted by coverage, so a part outside the picture lowers colour and alpha alike.
// This rectangle clips nothing off the 6 x 6 pictures.
constexpr int_rect whole = int_rect::of_size(6, 6);

TEST(area_average, weighs_pixels_by_their_share_of_the_unclipped_area) {
    const auto picture = test::ramps();
    EXPECT_THAT(picture->area_average({2, 3, 3, 4}, whole), is_pixel(0.4f, 0.6f, 0));
    // Half of column 1 and all of column 2 give (0.5 * 0.2 + 0.4) / 1.5.
    EXPECT_THAT(picture->area_average({1.5, 0, 3, 2}, whole), is_pixel(0.5f / 1.5f, 0.1f, 0));
    EXPECT_THAT(picture->area_average({5, 2, 7, 3}, whole), is_pixel(0.5f, 0.2f, 0, 0.5f));
    // The clip's right edge is inclusive: column 2 counts and column 3 does not, so half of 0.4
    // remains.
    EXPECT_THAT(picture->area_average({2, 2, 4, 3}, {0, 0, 2, 5}), is_pixel(0.2f, 0.2f, 0, 0.5f));
    EXPECT_THAT(picture->area_average({-3, 2, -0.5, 3}, whole), is_pixel(0, 0, 0, 0));
    EXPECT_THAT(picture->area_average({NAN, 0, 1e30, 1}, whole), is_pixel(0, 0, 0, 0));
}

TEST(sampling, transparent_pixels_lend_no_colour_to_a_mean_or_a_spline) {
    const auto picture =
        test::painted<bitmap24a>(6, 6, [](int x, int) { return x < 3 ? rgba(1, 0, 0, 0) : rgba(0, 0, 1); });
    // Unlike area outside the picture, transparent pixels drop out of the mean altogether, so
    // alpha stays 1.
    EXPECT_THAT(picture->area_average({0, 0, 6, 6}, whole), is_pixel(0, 0, 1));
    EXPECT_THAT(picture->area_average({0, 0, 3, 6}, whole), is_pixel(0, 0, 0, 0));
    EXPECT_THAT(picture->sample_bicubic(3, 3), is_pixel(0, 0, 0.5f, 0.5f));
    // The bilinear sample does mix in the colour of transparent pixels: three quarters of column 2
    // and one of column 3.
    EXPECT_THAT(picture->sample_bilinear(2.25, 3), is_pixel(0.75f, 0, 0.25f, 0.25f));
}

TEST(sampling, an_indexed_bitmap_counts_as_opaque) {
    bitmap8a picture;
    picture.allocate(6, 6);
    picture.palette[0] = {255, 0, 0};
    EXPECT_THAT(picture.area_average({0, 0, 2, 2}, whole), is_pixel(1, 0, 0));
    EXPECT_THAT(picture.sample_bicubic(0.5, 2.5), is_pixel(5 / 6.0f, 0, 0));
}

TEST(sampling, the_spline_fades_at_the_border_and_the_bilinear_sample_does_not) {
    const auto picture = test::ramps();
    EXPECT_THAT(picture->sample_bicubic(2.75, 3.5), is_pixel(0.45f, 0.6f, 0));
    // The spline weighs a pixel and its neighbours by 4/6 and 1/6 each. At the centre of column 0
    // the left neighbour is missing, which leaves an alpha of 5/6.
    EXPECT_THAT(picture->sample_bicubic(0.5, 3.5), is_pixel(0.2f / 6, 0.5f, 0, 5 / 6.0f));
    // Here whole numbers are the pixels themselves, so 2.25 gives 2.25 * 0.2 = 0.45, while the
    // spline has pixel centres at halves.
    EXPECT_THAT(picture->sample_bilinear(2.25, 0.5), is_pixel(0.45f, 0.1f, 0));
    EXPECT_THAT(picture->sample_bilinear(5.5, 5), is_pixel(1, 1, 0));
}

TEST(mipmaps, halve_down_to_one_pixel) {
    mipmaps chain;
    chain.build(*test::painted(256, 256, [](int x, int y) { return rgba(x < 128, y < 64, x % 2); }));
    // The picture itself is not a level: 128 down to 1 makes eight.
    ASSERT_EQ(chain.levels().size(), 8u);
    EXPECT_EQ(chain.levels()[0]->size(), (int_size{128, 128}));
    // Level 6 is 2 x 2, so this pixel averages 128 x 128 of the original: all red, the upper half
    // green, every other column blue.
    EXPECT_THAT(chain.levels()[6]->get_rgba(0, 0), is_pixel(1, 0.5f, 0.5f));
    EXPECT_THAT(chain.levels()[6]->get_rgba(1, 1), is_pixel(0, 0, 0.5f));
    EXPECT_THAT(chain.levels()[7]->get_rgba(0, 0), is_pixel(0.5f, 0.25f, 0.5f));

    chain.build(*test::ramps(1, 1));
    EXPECT_TRUE(chain.levels().empty());
}

}  // namespace
}  // namespace quorin
