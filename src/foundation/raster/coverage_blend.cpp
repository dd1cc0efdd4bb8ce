/*
 * Draws a row of grey coverage bytes onto a bitmap, forwards or mirrored. Both directions share
 * one loop that starts at the first byte's column and steps by 1 or -1.
 */
#include "foundation/raster/coverage_blend.h"

#include <span>

#include "foundation/drawing/dib.h"

namespace quorin {

namespace {

void stamp(dib& bitmap, int_point at, int step, std::span<const std::uint8_t> coverage, std::uint8_t grey) {
    const auto extents = int_rect::of_size(bitmap.size());
    for (const std::uint8_t cover : coverage) {
        if (extents.contains(at)) {
            for (std::uint8_t& byte : std::span(bitmap.row(at.y) + 3 * at.x, 3)) {
                byte = blend_coverage(byte, byte_to_level(grey), byte_to_level(cover));
            }
        }
        // Moves on even past pixels outside the bitmap, so the remaining bytes keep their columns.
        at.x += step;
    }
}

}  // namespace

void coverage_run::blend(dib& bitmap, int_point origin, std::uint8_t grey) const {
    stamp(bitmap, origin + int_point{x, y}, 1, coverage, grey);
}

// With mirror_column 5, a run at x 2 starts at column 8 and continues to 7 and 6.
void coverage_run::blend_mirrored(dib& bitmap, int_point origin, std::uint8_t grey, int mirror_column) const {
    stamp(bitmap, origin + int_point{2 * mirror_column - x, y}, -1, coverage, grey);
}

}  // namespace quorin
