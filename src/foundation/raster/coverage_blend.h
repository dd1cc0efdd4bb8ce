// Anti-aliased marks on 24-bit bitmaps: the blend that all of them use, and rows of coverage that can be stamped.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/color/color.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/numbers/to_int.h"

namespace quorin {

class dib;

// Blends as light does. The old byte is squared for that and `level` is not, so a full cover of 0.5 gives 180.
inline std::uint8_t blend_coverage(std::uint8_t old_byte, float level, float coverage) {
    const float old_light = byte_to_level(old_byte) * byte_to_level(old_byte);
    return to_int<std::uint8_t>(255 * std::sqrt(old_light + (level - old_light) * coverage));
}

// Neighbouring pixels of one row, placed relative to the origin of a stamp. What misses the bitmap is left out.
struct coverage_run {
    int x = 0;
    int y = 0;
    std::vector<std::uint8_t> coverage;  // from the left; 255 is a full cover

    void blend(dib& bitmap, int_point origin, std::uint8_t grey) const;

    // The same with every column c of the stamp moved to 2 * mirror_column - c.
    void blend_mirrored(dib& bitmap, int_point origin, std::uint8_t grey, int mirror_column) const;
};

}  // namespace quorin
