/*
 * Rescales one byte channel at a time by describing each bitmap to the resampler as a plane with a
 * start, a row stride and a pixel step.
 */
#include <utility>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "foundation/raster/resampler.h"

namespace quorin {

namespace {

template <class Byte>
resample::plane<Byte> channel_of(auto& bitmap, int pixel_step, int byte_offset) {
    // Keeps the channel inside a pixel. A 1-bit bitmap has no whole byte per pixel, so every step
    // is refused.
    if (byte_offset < 0 || byte_offset >= pixel_step || pixel_step > bitmap.bits_per_pixel() / 8) {
        throw invalid_argument();
    }
    const auto stride = static_cast<std::ptrdiff_t>(bitmap.stride());
    // A bottom-up bitmap starts at its last row in memory and steps backwards.
    return {bitmap.picture_row(0) + byte_offset, bitmap.size(), bitmap.is_top_down() ? stride : -stride, pixel_step};
}

}  // namespace

void dib::zoom(dib& destination, int pixel_step, int byte_offset, const resample::options& how) const {
    resample::rescale(channel_of<std::uint8_t>(destination, pixel_step, byte_offset),
                      channel_of<const std::uint8_t>(*this, pixel_step, byte_offset), how);
}

void dib::resize(int width, int height, const resample::options& how) {
    if (size() == int_size{width, height}) return;
    dib resized(width, height, 8);
    // Reads this bitmap, so it is replaced only afterwards; an exception leaves it unchanged.
    zoom(resized, 1, 0, how);
    *this = std::move(resized);
}

}  // namespace quorin
