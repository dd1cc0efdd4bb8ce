/*
 * Creates bitmaps and translates between colours and the values that pixels hold. Both create
 * functions first let keep_or_destroy() look for a bitmap that already fits, then have allocate()
 * make the palette and the pixels. Since the old bitmap is gone by then, a creation that fails
 * leaves an empty one. color_at() reads a pixel as a colour, and pixel_value() goes the other way
 * for the painting code.
 */
#include "foundation/drawing/dib.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "foundation/drawing/drawing_context.h"
#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

constexpr const char* no_memory_text = "memfull: can't allocate bitmap";
constexpr std::size_t most_bytes = std::size_t{1} << 32;

// Entry 0 is white for 1 bit but black for 8 bits, so a new bitmap with its zero bytes starts out
// white in the one case and black in the other.
std::vector<packed_color> default_palette(int bits_per_pixel) {
    if (bits_per_pixel != 8) return {packed_color::white(), packed_color::black()};
    std::vector<packed_color> ramp(256);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = packed_color::grey(static_cast<std::uint8_t>(i));
    return ramp;
}

// Compares squared distances in red, green and blue; of equally near entries the first wins. The
// palette must not be empty. With the default two colours, grey 100 is nearer to black and gives
// 1.
std::uint32_t nearest_entry(std::span<const packed_color> palette, packed_color color) {
    if (color.red < palette.size() && palette[color.red] == color) return color.red;  // a grey on the grey ramp
    const auto distance = [&](packed_color entry) {
        const int red = entry.red - color.red, green = entry.green - color.green, blue = entry.blue - color.blue;
        return red * red + green * green + blue * blue;
    };
    return static_cast<std::uint32_t>(std::ranges::min_element(palette, {}, distance) - palette.begin());
}

std::uint8_t widen_five_bits(unsigned value) {
    // Callers pass the value with higher channels still above it, so these are cut off first.
    // Repeating the top bits below makes 31 come out as 255 rather than 248, and 16 as 132.
    value &= 31;
    return static_cast<std::uint8_t>(value << 3 | value >> 2);
}

template <class Change>
void change_dotted_line(dib& image, int x0, int y0, int x1, int y1, Change change) {
    if (image.bits_per_pixel() != 24) return;
    const int_rect line = int_rect::between({x0, y0}, {y0 == y1 ? x1 : x0, y1}).intersected(image.bounds().cells());
    for (int y = line.top; y <= line.bottom; ++y) {
        for (int x = line.left; x <= line.right; ++x) {
            // The parity of x + y picks the pixels, not the distance from the line's start: from
            // (3, 2) to (6, 2), those at x = 4 and x = 6 change.
            if ((x + y) % 2 != 0) continue;
            for (std::uint8_t& level : std::span(image.row(y) + 3 * x, 3)) {
                level = static_cast<std::uint8_t>(change(level));
            }
        }
    }
}

}  // namespace

dib::dib(int width, int height, int bits_per_pixel, row_order order) {
    create(width, height, bits_per_pixel, order);
}

void dib::create(int width, int height, int bits_per_pixel, row_order order) {
    if (keep_or_destroy(width, height, bits_per_pixel)) return;
    if (bits_per_pixel != 1 && bits_per_pixel != 8 && bits_per_pixel != 16 && bits_per_pixel != 24) {
        throw general_error("limitcheck: only 1-bit, 8-bit, 16-bit or 24-bit DIBSections can be created.");
    }
    if (!allocate(width, height, bits_per_pixel, order)) throw general_error(no_memory_text);
}

void dib::create_indexed(int width, int height, int bits_per_pixel, std::span<const packed_color> palette,
                         row_order order) {
    if (keep_or_destroy(width, height, bits_per_pixel)) return;
    if (bits_per_pixel != 1 && bits_per_pixel != 8) {
        throw text_error("limitcheck: only 1-bit, 8-bit DIBSections can be created as indexed-color.");
    }
    if (!allocate(width, height, bits_per_pixel, order)) throw text_error(no_memory_text);
    std::copy_n(palette.begin(), std::min(palette.size(), palette_.size()), palette_.begin());
}

bool dib::keep_or_destroy(int width, int height, int bits_per_pixel) {
    // Row order and palette are not compared, so a bitmap that is kept also keeps its own.
    if (is_created() && width == width_ && height == height_ && bits_per_pixel == bits_per_pixel_) return true;
    destroy();
    return false;
}

bool dib::allocate(int width, int height, int bits_per_pixel, row_order order) {
    // Rounds the bits of a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which
    // take 4 words or 16 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits_per_pixel + 31) / 32 * 4;
    // The stride is limited before it is multiplied, which keeps the product within 64 bits.
    if (width <= 0 || height <= 0 || stride > INT_MAX || stride * height > most_bytes) {
        throw text_error("internalerror: DIBSection not created.");
    }
    try {
        palette_ = default_palette(bits_per_pixel);
        pixels_.resize(stride * height);
    } catch (const std::bad_alloc&) {
        // The palette may have been made before the pixels failed. The caller throws, as each
        // reports this with its own exception type.
        destroy();
        return false;
    }
    width_ = width;
    height_ = height;
    bits_per_pixel_ = bits_per_pixel;
    order_ = order;
    stride_ = stride;
    return true;
}

void dib::assign(const dib& other) {
    *this = other;
    if (is_top_down()) return;
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places, and row 2
    // stays.
    for (int y = 0; y < height_ / 2; ++y) std::swap_ranges(row(y), row(y) + stride_, row(height_ - 1 - y));
    order_ = row_order::top_down;
}

packed_color dib::color_at(int x, int y) const {
    const std::uint8_t* bytes = picture_row(y);
    switch (bits_per_pixel_) {
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        case 1: return palette_[bytes[x / 8] >> (7 - x % 8) & 1];
        case 8: return palette_[bytes[x]];
        case 16: {
            const unsigned value = bytes[2 * x] | bytes[2 * x + 1] << 8;
            return {widen_five_bits(value >> 10), widen_five_bits(value >> 5), widen_five_bits(value)};
        }
        default: return {bytes[3 * x + 2], bytes[3 * x + 1], bytes[3 * x]};
    }
}

std::uint32_t dib::pixel_value(packed_color color) const {
    switch (bits_per_pixel_) {
        case 1:
        case 8: return nearest_entry(palette_, color);
        case 16: return (color.red >> 3) << 10 | (color.green >> 3) << 5 | color.blue >> 3;
        // Blue is in the lowest byte, because painting stores the value from its low byte up and a
        // pixel begins with blue.
        default: return color.red << 16 | color.green << 8 | color.blue;
    }
}

drawing_context dib::dc() {
    return drawing_context(*this);
}

void dib::fill(packed_color color) {
    dc().fill_rect(bounds(), color);
}

void dib::darken_dotted_line(int x0, int y0, int x1, int y1) {
    change_dotted_line(*this, x0, y0, x1, y1, [](int level) { return level >> 1; });
}

void dib::lighten_dotted_line(int x0, int y0, int x1, int y1) {
    // Halves the distance to white, as darkening halves the distance to black: 200 becomes 228.
    change_dotted_line(*this, x0, y0, x1, y1, [](int level) { return 255 - ((255 - level) >> 1); });
}

}  // namespace quorin
