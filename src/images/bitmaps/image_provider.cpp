/*
 * Serves pixels straight from a bitmap or a dib held by reference, copying neither. For a bitmap,
 * rows are handed to its own row methods, and alpha may be inverted on the way out. A dib is read
 * pixel by pixel through its 24-bit accessor and has the base class's opaque alpha.
 */
#include "images/bitmaps/image_provider.h"

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "images/bitmaps/sample_bitmaps.h"

namespace quorin {

image_provider::image_provider(const bitmap& picture, bool invert_alpha)
    : bitmap_provider(picture.bits_per_pixel(), picture.coordsys()), picture_(picture), invert_alpha_(invert_alpha) {}

int_size image_provider::get_size() {
    return picture_.size();
}

bool image_provider::has_alpha() {
    return picture_.has_alpha();
}

_RGBcolor image_provider::get_palette_entry(int index) {
    // The cast also succeeds for bitmap8a, which derives from bitmap8. Other bitmaps get the base
    // class's grey ramp.
    const auto* indexed = dynamic_cast<const bitmap8*>(&picture_);
    return indexed ? _RGBcolor::from_colorref(indexed->palette.at(index)) : bitmap_provider::get_palette_entry(index);
}

_RGBcolor image_provider::get_rgb(int x, int y) {
    return picture_.get_rgb(x, y);
}

std::uint8_t image_provider::get_index(int x, int y) {
    // Keeps the low eight bits of the raw value, which for a bitmap8 is the whole palette index.
    return static_cast<std::uint8_t>(picture_.get_raw(x, y));
}

float image_provider::get_alpha(int x, int y) {
    const float alpha = picture_.get_alpha(x, y);
    // Inverted, 0.25 becomes 0.75; get_alpha_row must do the same, so that pixels and rows agree.
    return invert_alpha_ ? 1 - alpha : alpha;
}

void image_provider::get_rgb_row(int x, int y, std::span<_RGBcolor> colors) {
    picture_.get_rgb_row(x, y, colors);
}

void image_provider::get_color_row(int x, int y, std::span<packed_color> colors) {
    picture_.get_color_row(x, y, colors);
}

void image_provider::get_alpha_row(int x, int y, std::span<float> alphas) {
    picture_.get_alpha_row(x, y, alphas);
    if (invert_alpha_)
        for (float& alpha : alphas) alpha = 1 - alpha;
}

dib_provider::dib_provider(const dib& picture) : bitmap_provider(picture.bits_per_pixel()), picture_(picture) {
    // The base class has already stored the dib's depth. The other methods depend on this test, as
    // they read with get_pixel24.
    if (depth != 24) throw invalid_argument();
}

int_size dib_provider::get_size() {
    return picture_.size();
}

_RGBcolor dib_provider::get_rgb(int x, int y) {
    return _RGBcolor::from_colorref(picture_.get_pixel24(x, y));
}

void dib_provider::get_rgb_row(int x, int y, std::span<_RGBcolor> colors) {
    for (_RGBcolor& color : colors) color = _RGBcolor::from_colorref(picture_.get_pixel24(x++, y));
}

void dib_provider::get_color_row(int x, int y, std::span<packed_color> colors) {
    for (packed_color& color : colors) color = picture_.get_pixel24(x++, y);
}

}  // namespace quorin
