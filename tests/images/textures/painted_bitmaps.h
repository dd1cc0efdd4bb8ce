// Small pictures for tests, in memory and as files.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/image_provider.h"
#include "images/io/whole_bitmap_io.h"

namespace test {

// `paint(x, y)` gives each pixel.
template <class Bitmap = quorin::bitmap24, class Paint>
std::unique_ptr<Bitmap> painted(int width, int height, Paint paint) {
    auto picture = std::make_unique<Bitmap>();
    // The size must be set before any pixel is written.
    picture->allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture->set_rgba(x, y, paint(x, y));
    return picture;
}

inline quorin::pixel4f rgba(float red, float green, float blue, float alpha = 1) {
    return {{red, green, blue, alpha}};
}

// Red rises by 0.2 a column, and green by 0.2 a row.
inline std::unique_ptr<quorin::bitmap24> ramps(int width = 6, int height = 6) {
    // At the default size the last column and row reach 5 * 0.2 = 1; larger pictures go beyond 1.
    return painted(width, height, [](int x, int y) { return rgba(0.2f * x, 0.2f * y, 0); });
}

inline quorin::image_input_ref saved(const quorin::bitmap& picture, const std::string& path) {
    // Only the path is passed on, so its ending is what tells the file formats apart.
    quorin::image_provider provider(picture);
    quorin::write_bitmap(quorin::image_output_ref(path), provider);
    return quorin::image_input_ref(path);
}

inline auto is_pixel(float red, float green, float blue, float alpha = 1) {
    // One step of an 8-bit channel is 1 / 255, about 0.004. The tolerance of 0.003 thus forgives
    // rounding, which is at most half a step, but not a value one step off.
    return testing::Field(&quorin::pixel4f::channels,
                          testing::Pointwise(testing::FloatNear(0.003f), std::array{red, green, blue, alpha}));
}

}  // namespace test
