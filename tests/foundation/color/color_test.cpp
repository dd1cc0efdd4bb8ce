// Colours: packing, clamping and HSV.
#include "foundation/color/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "foundation/color/color_models.h"
#include "foundation/color/pixel_layout.h"

namespace quorin {
namespace {

// Packing into bytes, clamping, blending and the conversions between colour models are checked
// against values worked out by hand. Channels run from 0 to 1; the hue is in degrees for HSV but a
// fraction of a turn for HSL. Most results come from float arithmetic, so this helper compares
// channel by channel within a tolerance.
void expect_color(const _RGBcolor& actual, const _RGBcolor& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(color, packing_rounds_and_wraps) {
    // Red sits in the lowest byte, and 0.5 × 255 = 127.5 is rounded up to 0x80.
    EXPECT_EQ((_RGBcolor{1, 0.5f, 0}.to_colorref().word()), 0x0080ffu);
    // Packing does not clamp: 1.5 × 255 = 382.5 becomes 383, of which a byte keeps 383 − 256 =
    // 127. A slight excess such as 1.0001 still rounds to 255.
    EXPECT_EQ((_RGBcolor{1.0001f, 1.5f, 0}.to_colorref()), (packed_color{255, 127, 0}));
    EXPECT_EQ(packed_color::from_word(0xff030201), (packed_color{1, 2, 3}));
    for (int byte = 0; byte < 256; ++byte) ASSERT_EQ(level_to_byte(byte_to_level(byte)), byte);

    const std::array<std::uint8_t, 3> orange{0, 51, 255};
    EXPECT_EQ(rgb_to_bgr_bytes({1, 0.2f, 0}), orange);
    expect_color(bgr_bytes_to_rgb(orange), {1, 0.2f, 0});
}

TEST(color, clamping_removes_nan) {
    _RGBcolor color{1.5f, NAN, 0.5f};
    color.clamp();
    // NaN equals nothing, not even itself, so this comparison can hold only once it has been
    // replaced by 0.
    EXPECT_EQ(color, (_RGBcolor{1, 0, 0.5f}));
}

TEST(color, hsv_converts_both_ways_in_every_sector) {
    // One hue from each sector of 60 degrees. With saturation 0.5 and value 0.8 the lowest channel
    // is 0.4; at hue 15 the middle one is 0.4 + 0.4 × 15 / 60 = 0.5.
    const std::pair<float, _RGBcolor> cases[] = {{15, {0.8f, 0.5f, 0.4f}},  {75, {0.7f, 0.8f, 0.4f}},
                                                 {135, {0.4f, 0.8f, 0.5f}}, {195, {0.4f, 0.7f, 0.8f}},
                                                 {255, {0.5f, 0.4f, 0.8f}}, {315, {0.8f, 0.4f, 0.7f}}};
    for (const auto& [hue, rgb] : cases) {
        SCOPED_TRACE(hue);
        expect_color(hsv_to_rgb({hue, 0.5f, 0.8f}), rgb);
        hsv_color hsv;
        hsv.set_from_rgb(rgb);
        EXPECT_NEAR(hsv.h, hue, 1e-3);
        EXPECT_NEAR(hsv.s, 0.5, 1e-6);
    }
}

TEST(color, hsv_leaves_alone_what_it_cannot_know) {
    hsv_color hsv{123, 1, 1};
    // Grey has no hue, so the earlier 123 is kept while the saturation drops to 0.
    hsv.set_from_rgb({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(hsv.h, 123);
    EXPECT_EQ(hsv.s, 0);
    // The hue must be below 360; at 360 the second argument is returned instead.
    expect_color(hsv_to_rgb({360, 1, 1}, {0.1f, 0.2f, 0.3f}), {0.1f, 0.2f, 0.3f});
}

TEST(color, blending_by_hue_goes_the_long_way_and_greys_borrow_a_hue) {
    const auto halfway = [](_RGBcolor from, const _RGBcolor& to) {
        from.lerp_hsv(to, 0.5f);
        return from;
    };
    // Red is at 0 and blue at 240 degrees; the middle is 120, green, whereas the short way round
    // would pass through magenta at 300.
    expect_color(halfway({1, 0, 0}, {0, 0, 1}), {0, 1, 0});
    // Grey takes over blue's hue of 240. Saturation and value are halfway, 0.5 and 0.75, so the
    // lower channels are 0.75 × 0.5 = 0.375.
    expect_color(halfway({0.5f, 0.5f, 0.5f}, {0, 0, 1}), {0.375f, 0.375f, 0.75f});
    expect_color(halfway({0, 0, 1}, {0.5f, 0.5f, 0.5f}), {0.375f, 0.375f, 0.75f});
}

TEST(color, image_models_convert_to_rgb) {
    expect_color(hsl_to_rgb({0, 1, 0.5f}), {1, 0, 0}, 1e-3f);
    expect_color(hsl_to_rgb({0.75f, 0.5f, 0.25f}), {0.25f, 0.125f, 0.375f}, 1e-3f);
    expect_color(hsl_to_rgb({0.25f, 0.5f, 0.75f}), {0.75f, 0.875f, 0.625f}, 1e-3f);
    // A channel is (1 − ink) × (1 − black), for green 0.5 × 0.8 = 0.4.
    expect_color(cmyk_to_rgb({{0, 0.5f, 1, 0.2f}}), {0.8f, 0.4f, 0});
    // JFIF: 0.5 + 1.402 × (0 − 0.5), 0.5 − 0.344136 × 0.5 + 0.714136 × 0.5, 0.5 + 1.772 × 0.5.
    expect_color(ycbcr_to_rgb(0.5f, 1, 0), {-0.201f, 0.685f, 1.386f});
    EXPECT_EQ(pixel_format_bytes(pixel_layout::cmyk16), 8);
    EXPECT_EQ(pixel_format_bytes(pixel_layout::ycbcr16), 6);
}

}  // namespace
}  // namespace quorin
