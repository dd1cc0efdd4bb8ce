// Colour models other than red, green and blue, and the conversions from them. No result is clamped.
#pragma once

#include <array>

#include "foundation/color/color.h"

namespace quorin {

struct hsv_color {
    float h = 0;  // degrees, from 0 up to 360
    float s = 0;
    float v = 0;

    // A grey has no hue, and leaves `h` as it is.
    void set_from_rgb(const _RGBcolor& color);
};

struct hsl_color {
    float h = 0;  // a fraction of the circle
    float s = 0;
    float l = 0;
};

// Red, green, blue and alpha, or cyan, magenta, yellow and black.
struct pixel4f {
    std::array<float, 4> channels{};

    constexpr void set(float first, float second, float third, float fourth) {
        channels = {first, second, third, fourth};
    }
};

// A hue that is not on the circle gives `fallback`.
_RGBcolor hsv_to_rgb(const hsv_color& color, const _RGBcolor& fallback = {});
_RGBcolor hsl_to_rgb(const hsl_color& color);
_RGBcolor cmyk_to_rgb(const pixel4f& pixel);
_RGBcolor ycbcr_to_rgb(float y, float cb, float cr);

}  // namespace quorin
