/*
 * Builds the default answers of a pixel source out of its single-pixel calls. The row calls for
 * indexes, greys and alphas step along x and ask for one pixel at a time, while packed colours go
 * through the exact row first and are then clamped. A block is read as successive rows, so a kind
 * that overrides its rows speeds up blocks as well.
 */
#include "images/bitmaps/bitmap_provider.h"

#include <algorithm>
#include <vector>

#include "images/bitmaps/pixel_levels.h"

namespace quorin {
namespace {

// The call through the member pointer is still virtual, so an overridden row is the one used.
template <class Value>
void get_block(bitmap_provider& provider, void (bitmap_provider::*get_row)(int, int, std::span<Value>),
               const int_rect& area, std::span<Value> values) {
    // An area's right and bottom edges belong to it. With an area four pixels wide whose top is 3,
    // row 4 fills values 4 to 7, so the span must hold width times height values.
    if (!area.has_cells()) return;
    const std::size_t width = area.width();
    for (int y = area.top; y <= area.bottom; ++y)
        (provider.*get_row)(area.left, y, values.subspan((y - area.top) * width, width));
}

}  // namespace

_RGBcolor bitmap_provider::get_palette_entry(int index) {
    // The cast keeps the low eight bits, so index 256 gives the same grey as 0.
    return grey_color(byte_to_level(static_cast<std::uint8_t>(index)));
}

std::uint8_t bitmap_provider::get_index(int x, int y) {
    // Pure green has a luminance of 0.59, which is stored as 150.
    return clamped_byte(luminance(get_rgb(x, y)));
}

void bitmap_provider::get_rgb_row(int x, int y, std::span<_RGBcolor> colors) {
    for (_RGBcolor& color : colors) color = get_rgb(x++, y);
}

void bitmap_provider::get_color_row(int x, int y, std::span<packed_color> colors) {
    // The buffer is allocated anew for each row, which a kind with packed pixels avoids by its own
    // override.
    std::vector<_RGBcolor> exact(colors.size());
    get_rgb_row(x, y, exact);
    std::ranges::transform(exact, colors.begin(), clamped_color);
}

void bitmap_provider::get_index_row(int x, int y, std::span<std::uint8_t> indexes) {
    for (std::uint8_t& index : indexes) index = get_index(x++, y);
}

void bitmap_provider::get_gray_row(int x, int y, std::span<double> greys) {
    for (double& grey : greys) grey = get_gray(x++, y);
}

void bitmap_provider::get_alpha_row(int x, int y, std::span<float> alphas) {
    for (float& alpha : alphas) alpha = get_alpha(x++, y);
}

void bitmap_provider::get_rgb_block(const int_rect& area, std::span<_RGBcolor> colors) {
    get_block(*this, &bitmap_provider::get_rgb_row, area, colors);
}

}  // namespace quorin
