// The forms in which the pixels of an image travel between its file and memory.
#pragma once

#include <array>
#include <cstddef>

namespace quorin {

// The number in a name is the bits of one channel; `f` stands for floats.
enum class pixel_layout {
    rgb_f = 0,
    grey_f = 1,
    cmyk_f = 2,
    hsl_f = 3,
    hsv_f = 4,
    ycbcr_f = 5,
    reserved_12_bytes = 6,
    indexed8 = 7,
    grey8 = 8,
    packed_rgb = 9,  // three channels in one 16-bit word
    grey16 = 10,
    rgb8 = 11,
    rgb16 = 12,
    bgr8 = 13,
    cmyk8 = 14,
    cmyk16 = 15,
    hsl8 = 16,
    hsl16 = 17,
    hsv8 = 18,
    hsv16 = 19,
    ycbcr8 = 20,
    ycbcr16 = 21,
    reserved_2_bytes = 22,
};

constexpr int pixel_format_bytes(pixel_layout layout) {
    constexpr std::array bytes{12, 4, 16, 12, 12, 12, 12, 1, 1, 2, 2, 3, 6, 3, 4, 8, 3, 6, 3, 6, 3, 6, 2};
    return bytes.at(static_cast<std::size_t>(layout));
}

}  // namespace quorin
