// Rescales a raster through a filter: along its rows first, then along its columns.
// Where all the source values under the filter are equal the output is exactly that value, so flat areas stay flat.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/int_rect.h"
#include "foundation/raster/resample_filters.h"

namespace quorin {

class progress_reporter;

namespace resample {

// One channel of somebody's raster. The steps are counted in samples.
template <class Sample>
struct plane {
    Sample* first = nullptr;
    int_size size;
    std::ptrdiff_t row_step = size.width;
    std::ptrdiff_t column_step = 1;

    Sample& at(int x, int y) const { return first[y * row_step + x * column_step]; }
};

struct options {
    filter index = filter::b_spline;
    double support = support_of(index);
    progress_reporter* progress = nullptr;
};

inline constexpr float widest_limit = 1e10f;

// Results are kept between `lowest` and `highest`. An axis whose size stays the same is copied, not filtered.
void rescale(plane<float> destination, plane<const float> source, const options& how = {}, float lowest = -widest_limit,
             float highest = widest_limit);

// Always filters both axes, and rounds to bytes after each.
void rescale(plane<std::uint8_t> destination, plane<const std::uint8_t> source, const options& how = {});

}  // namespace resample
}  // namespace quorin
