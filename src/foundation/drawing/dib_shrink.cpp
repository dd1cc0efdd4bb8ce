// Pictures are drawn too large and then shrunk by a whole factor to smooth their edges.
#include "foundation/drawing/dib.h"
#include "foundation/drawing/dib_pane.h"

namespace quorin {
namespace {

// `area` counts destination pixels, and the source must have Factor times as many rows and columns
// up to its right and bottom edges. Each channel is averaged by itself and rounded down: 10, 10,
// 10 and 13 give 43 / 4 = 10.
template <int Factor, int Channels>
void average_blocks(const dib& source, dib& destination, const pixel_rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* rows[Factor];
        for (int j = 0; j < Factor; ++j) rows[j] = source.row(y * Factor + j);
        std::uint8_t* means = destination.row(y);
        for (std::ptrdiff_t x = area.left; x < area.right; ++x) {
            for (int channel = 0; channel < Channels; ++channel) {
                unsigned sum = 0;
                for (const std::uint8_t* row : rows) {
                    for (int i = 0; i < Factor; ++i) sum += row[(x * Factor + i) * Channels + channel];
                }
                means[x * Channels + channel] = static_cast<std::uint8_t>(sum / (Factor * Factor));
            }
        }
    }
}

template <int Factor>
std::optional<dib_pane> shrink_by(const dib& source) {
    dib_pane result;
    try {
        // Rows and columns left over by the division are dropped: a width of 10 shrinks by 3 to 3,
        // and the tenth column is not read. A source smaller than the factor gives a size of 0,
        // which create() refuses, so the result is nothing.
        result.create(source.width() / Factor, source.height() / Factor, source.bits_per_pixel());
    } catch (...) {
        return std::nullopt;
    }
    if (source.bits_per_pixel() == 8) average_blocks<Factor, 1>(source, result, result.bounds());
    if (source.bits_per_pixel() == 24) average_blocks<Factor, 3>(source, result, result.bounds());
    return result;
}

}  // namespace

std::optional<dib_pane> dib::shrink_by_3() const {
    return shrink_by<3>(*this);
}

std::optional<dib_pane> dib::shrink_by_4() const {
    return shrink_by<4>(*this);
}

void dib::shrink_by_2_into(dib& destination, std::optional<pixel_rect> area) const {
    if (bits_per_pixel_ != 24 || destination.bits_per_pixel() != 24) return;
    // Limits the work to what both bitmaps hold: a source of 101 x 51 fills at most 50 x 25
    // pixels, and the rest of a larger destination stays as it was.
    const pixel_rect possible = destination.bounds().intersected({0, 0, width_ / 2, height_ / 2});
    average_blocks<2, 3>(*this, destination, area.value_or(possible).intersected(possible));
}

}  // namespace quorin
