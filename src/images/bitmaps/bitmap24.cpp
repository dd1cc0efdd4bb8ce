/*
 * Moves 24-bit images into device-independent bitmaps, and converts, flips and blends the variant
 * with an alpha byte. Drawing works directly on a 24-bit picture and leaves one of another depth
 * untouched. Conversion from other kinds goes through rows of colours and alphas, so it needs
 * nothing of the source but the virtual row functions.
 */
#include "images/bitmaps/bitmap24.h"

#include <algorithm>
#include <vector>

#include "foundation/drawing/dib.h"

namespace quorin {
namespace {

// The shift divides by 256, so 255 is handled apart: from 0 to 255 it would reach only 254. An
// alpha of 128 takes 0 towards 200 to 100.
std::uint8_t blend_byte(int under, int over, int alpha) {
    return static_cast<std::uint8_t>(alpha == 255 ? over : under + (((over - under) * alpha) >> 8));
}

}  // namespace

bool bitmap24::make_dib(dib& picture) const {
    picture.create(width(), height(), 24);
    return true;
}

void bitmap24::copy_to_dib(dib& picture) const {
    if (picture.bits_per_pixel() != 24) return;
    const int columns = std::min(width(), picture.width());
    const int rows = std::min(height(), picture.height());
    // Raw bytes are copied, and only where both images have pixels, from the top left corner.
    for (int y = 0; y < rows; ++y) std::copy(pixel_at(0, y), pixel_at(columns, y), picture.row(y));
}

void bitmap24a::assign(const bitmap& other) {
    if (!prepare_copy_of(other)) return;
    if (other.kind_code() == kind_code()) {
        // Equal kind and size, with unpadded rows, mean equal layout, so all bytes go at once.
        std::ranges::copy(other.pixels(), pixels().begin());
    } else {
        std::vector<packed_color> colors(width());
        std::vector<float> alphas(width());
        for (int y = 0; y < height(); ++y) {
            other.get_color_row(0, y, colors);
            // A source without alpha yields 1 here, so its copy is opaque.
            other.get_alpha_row(0, y, alphas);
            set_color_row(0, y, colors);
            set_alpha_row(0, y, alphas);
        }
    }
    copy_common_from(other);
}

void bitmap24a::flip_rows() {
    // With 5 rows, 0 and 4 then 1 and 3 change places, and the middle one stays.
    for (int y = 0; y < height() / 2; ++y) std::ranges::swap_ranges(row(y), row(height() - 1 - y));
}

void bitmap24a::get_alpha_row(int x, int y, std::span<float> alphas) const {
    const std::uint8_t* pixels = pixel_at(x, y);
    for (std::size_t i = 0; i < alphas.size(); ++i) alphas[i] = sample_to_level(pixels[4 * i + alpha_byte]);
}

void bitmap24a::set_alpha_row(int x, int y, std::span<const float> alphas) {
    std::uint8_t* pixels = pixel_at(x, y);
    for (std::size_t i = 0; i < alphas.size(); ++i) pixels[4 * i + alpha_byte] = clamped_byte(alphas[i]);
}

void bitmap24a::blend_onto_dib(dib& picture, const pixel_rect& area, int_point source_corner) const {
    if (picture.bits_per_pixel() != 24) return;
    // Where the bitmap's own (0, 0) falls in the picture. For an area at (100, 50) and a source
    // corner of (10, 5) it is (90, 45), so picture pixel (100, 50) reads (10, 5).
    const int_point origin = area.top_left() - source_corner;
    const pixel_rect drawn =
        area.intersected(picture.bounds()).intersected(pixel_rect::at(origin.x, origin.y, width(), height()));
    // The clipping above keeps both the reads and the writes in bounds, since neither access
    // checks its position.
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        for (int x = drawn.left; x < drawn.right; ++x) {
            const int alpha = pixel_at(x - origin.x, y - origin.y)[alpha_byte];
            const packed_color over = get_colorref(x - origin.x, y - origin.y);
            const packed_color under = picture.get_pixel24(x, y);
            picture.set_pixel24(x, y,
                                {blend_byte(under.red, over.red, alpha), blend_byte(under.green, over.green, alpha),
                                 blend_byte(under.blue, over.blue, alpha)});
        }
    }
}

}  // namespace quorin
