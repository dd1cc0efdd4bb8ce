// Turning a rectangle of a raster. Elevations and their selection mask share this, so that they stay aligned.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/geometry/int_rect.h"
#include "foundation/raster/resampler.h"

namespace quorin {

class progress_reporter;

class rotation {
public:
    static constexpr int max_oversampling = 4;

    // Positive angles turn clockwise on the screen. Multiples of 90 degrees move cells exactly; for other angles a
    // cell is the mean of oversampling x oversampling lookups. Throws range_error unless the angle is finite.
    rotation(const int_rect& area, double degrees, int oversampling);

    int_size result_size() const { return result_size_; }

    // For floats and 16-bit words. The area must lie inside the source. Cells that it does not reach get `background`.
    template <typename Sample>
    void apply(resample::plane<Sample> result, resample::plane<const Sample> source, Sample background,
               progress_reporter* progress) const;

private:
    int_point quarter_turn_source(int x, int y) const;

    int_rect area_;
    double degrees_;
    int oversampling_;
    std::optional<int> quarter_turns_;  // 0 to 3
    int_size result_size_;
};

}  // namespace quorin
