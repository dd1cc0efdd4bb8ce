/*
 * Converts rows of a source picture to grey, or hands out rows of palette indexes made beforehand.
 * Grey rows are fetched from the source when asked for, whereas the palette version does its work
 * in the constructor and then just copies bytes.
 */
#include "images/bitmaps/converting_providers.h"

#include <algorithm>

#include "images/bitmaps/palette_reduction.h"

namespace quorin {

// The span points into the shared buffer and holds until the next call.
std::span<const _RGBcolor> rgb2gray_provider::source_row(int x, int y, std::size_t count) {
    row_.resize(count);
    source_.get_rgb_row(x, y, row_);
    return row_;
}

void rgb2gray_provider::get_gray_row(int x, int y, std::span<double> greys) {
    std::ranges::transform(source_row(x, y, greys.size()), greys.begin(), luminance);
}

void rgb2gray_provider::get_rgb_row(int x, int y, std::span<_RGBcolor> colors) {
    source_.get_rgb_row(x, y, colors);
    for (_RGBcolor& color : colors) color = grey_color(static_cast<float>(luminance(color)));
}

void rgb2gray_provider::get_index_row(int x, int y, std::span<std::uint8_t> indexes) {
    std::ranges::transform(source_row(x, y, indexes.size()), indexes.begin(),
                           [](const _RGBcolor& color) { return clamped_byte(luminance(color)); });
}

rgb2pal_provider::rgb2pal_provider(bitmap_provider& source) : converting_provider(source, 8) {
    reduce_to_palette(source, reduced_);
}

void rgb2pal_provider::get_index_row(int x, int y, std::span<std::uint8_t> indexes) {
    // Works as a plain copy because a bitmap8 pixel is one byte.
    std::copy_n(reduced_.pixel_at(x, y), indexes.size(), indexes.begin());
}

}  // namespace quorin
