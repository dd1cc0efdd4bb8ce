/*
 * Copies sample bitmaps together with what gives their samples meaning: the palette or the channel
 * masks. It also transfers indexed pictures to dibs, as indexes or as looked-up colours.
 */
#include "images/bitmaps/sample_bitmaps.h"

#include <algorithm>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"

namespace quorin {

void bitmap8::assign(const bitmap8& other) {
    copy_samples_from(other);
    palette = other.palette;
}

void bitmap8::get_color_row(int x, int y, std::span<packed_color> colors) const {
    for (packed_color& color : colors) color = get_colorref(x++, y);
}

bool bitmap8::make_dib(dib& picture) const {
    picture.create(width(), height(), 8);
    return true;
}

void bitmap8::copy_to_dib(dib& picture) const {
    // A dib of another size gets the part common to both, from the top left.
    const int columns = std::min(width(), picture.width());
    const int rows = std::min(height(), picture.height());
    for (int y = 0; y < rows; ++y) {
        // A dib of another depth is left untouched.
        if (picture.bits_per_pixel() == 8)
            for (int x = 0; x < columns; ++x) picture.row(y)[x] = get_index(x, y);
        else if (picture.bits_per_pixel() == 24)
            for (int x = 0; x < columns; ++x) picture.set_pixel24(x, y, get_colorref(x, y));
    }
}

void bitmap16::assign(const bitmap16& other) {
    copy_samples_from(other);
    masks_ = other.masks_;
}

void bitmap16::set_masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // All three are checked before any is stored, so a throw leaves the old masks in place. Nine
    // bits would make the shift in channel_mask::pack negative.
    for (const std::uint32_t mask : {red, green, blue})
        if (mask == 0 || count_set_bits(mask) > 8) throw invalid_argument();
    masks_ = {{red}, {green}, {blue}};
}

}  // namespace quorin
