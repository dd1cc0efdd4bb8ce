// The thin, smooth circle that shows a brush's footprint on the map.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/raster/coverage_blend.h"

namespace quorin {

class dib;

class CBrushReticle {
public:
    void set_diameter(int diameter);  // in pixels; costs nothing when it is unchanged
    int diameter() const { return diameter_; }

    // Pulls the pixels of a 24-bit bitmap towards `grey`. What misses the bitmap is left out.
    void draw(dib& bitmap, int centre_x, int centre_y, std::uint8_t grey) const;

    std::span<const coverage_run> runs() const { return runs_; }  // of the top left quarter

private:
    int quadrant() const { return diameter_ / 2 + 1; }

    int diameter_ = 0;
    std::vector<coverage_run> runs_;
};

}  // namespace quorin
