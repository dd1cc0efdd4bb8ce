// Weighted averages over the square around each cell, for smoothing elevations and masks.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "foundation/geometry/int_rect.h"

namespace quorin {

class progress_reporter;

struct neighbourhood {
    int reach;
    std::array<float, 25> weights;  // row after row

    constexpr int side() const { return 2 * reach + 1; }
    constexpr float weight(int dx, int dy) const { return weights[(dy + reach) * side() + dx + reach]; }
};

// clang-format off
inline constexpr neighbourhood three_by_three{1, {0.5366f, 0.9854f, 0.5366f,
                                                  0.9854f, 1.0f,    0.9854f,
                                                  0.5366f, 0.9854f, 0.5366f}};

inline constexpr neighbourhood five_by_five{2, {1, 2, 3, 2, 1,
                                                2, 3, 4, 3, 2,
                                                3, 4, 5, 4, 3,
                                                2, 3, 4, 3, 2,
                                                1, 2, 3, 2, 1}};
// clang-format on

// Both are called on several threads at once, for different rows.
struct averaged_raster {
    int_rect extents;

    // Copies the cells of a run of one row.
    std::function<void(const int_rect& run, std::span<float> values)> read;

    // Stores a row of the area, given its old values and their averages. It may work in `averages`.
    std::function<void(int row, std::span<const float> old, std::span<float> averages)> write;
};

// Averages every cell of `area` from the old values. Neighbours outside the raster count in neither sum nor divisor.
void average_in_place(const averaged_raster& raster, const int_rect& area, const neighbourhood& around,
                      progress_reporter* progress);

}  // namespace quorin
