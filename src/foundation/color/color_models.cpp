/*
 * Converts between RGB and other colour models, each function working on one colour with no shared
 * state. Hue is in degrees for HSV but a fraction of a turn for HSL.
 */
#include "foundation/color/color_models.h"

#include <algorithm>

namespace quorin {

namespace {

// Rounded on purpose: converted images depend on these very values.
constexpr float one_third = 0.3333f;
constexpr float two_thirds = 0.6666f;

// Gives one channel from its place on the hue circle: rising in the first sixth, high up to a
// half, falling up to two thirds, then low. Callers shift a hue of 0..1 by a third at most, so one
// turn either way brings it back.
float hsl_hue_value(float low, float high, float hue) {
    if (!(hue >= 0)) hue += 1;
    if (hue > 1) hue -= 1;
    if (6 * hue < 1) return low + (high - low) * 6 * hue;
    if (2 * hue < 1) return high;
    if (3 * hue < 2) return low + (high - low) * (two_thirds - hue) * 6;
    return low;
}

}  // namespace

void hsv_color::set_from_rgb(const _RGBcolor& color) {
    v = std::max({color.r, color.g, color.b});
    const float spread = v - std::min({color.r, color.g, color.b});
    s = v != 0 ? spread / v : 0;
    // Also keeps the divisions below from dividing by a spread of zero.
    if (s == 0) return;

    const float red_gap = (v - color.r) / spread;
    const float green_gap = (v - color.g) / spread;
    const float blue_gap = (v - color.b) / spread;
    const float sector = color.r == v   ? blue_gap - green_gap
                         : color.g == v ? 2 + red_gap - blue_gap
                                        : 4 + green_gap - red_gap;
    h = sector * 60;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives sector -0.5, so -30 degrees,
    // stored as 330.
    if (h < 0) h += 360;
    // Adding 360 to a tiny negative hue can round to 360 itself, which hsv_to_rgb would put in
    // sector 6 and answer with the fallback.
    if (h == 360) h = 0;
}

_RGBcolor hsv_to_rgb(const hsv_color& color, const _RGBcolor& fallback) {
    const auto [h, s, v] = color;
    if (s == 0) return {v, v, v};

    // A hue of 330 with s and v at 1 gives sector 5, within 0.5 and falling 0.5, so (1, 0, 0.5).
    const int sector = to_int(h / 60);
    const float within = h / 60 - static_cast<float>(sector);
    const float low = v * (1 - s);
    const float falling = v * (1 - s * within);
    const float rising = v * (1 - s * (1 - within));
    switch (sector) {
        case 0: return {v, rising, low};
        case 1: return {falling, v, low};
        case 2: return {low, v, rising};
        case 3: return {low, falling, v};
        case 4: return {rising, low, v};
        case 5: return {v, low, falling};
        default: return fallback;
    }
}

_RGBcolor hsl_to_rgb(const hsl_color& color) {
    const auto [h, s, l] = color;
    if (s == 0) return {l, l, l};

    const float high = l >= 0.5f ? l + s - l * s : l * (1 + s);
    const float low = 2 * l - high;
    return {hsl_hue_value(low, high, h + one_third), hsl_hue_value(low, high, h),
            hsl_hue_value(low, high, h - one_third)};
}

_RGBcolor cmyk_to_rgb(const pixel4f& pixel) {
    const auto [cyan, magenta, yellow, black] = pixel.channels;
    // Black scales what the inks leave: (0, 0.5, 1, 0.5) gives (0.5, 0.25, 0).
    return _RGBcolor{1 - cyan, 1 - magenta, 1 - yellow} * (1 - black);
}

_RGBcolor ycbcr_to_rgb(float y, float cb, float cr) {
    // Chroma is centred on 0.5, so cb and cr of 0.5 give a grey of level y.
    const float blueness = cb - 0.5f;
    const float redness = cr - 0.5f;
    return {y + 1.402f * redness, y - 0.34414f * blueness - 0.71414f * redness, y + 1.772f * blueness};
}

}  // namespace quorin
