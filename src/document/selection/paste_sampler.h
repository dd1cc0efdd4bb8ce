// Reads pasted elevations between their pixels. Pixel (c, r) covers the square from (c, r) to (c + 1, r + 1).
//
// Transparent pixels, and whatever lies beyond the edges, take no part in an elevation.
#pragma once

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "foundation/memory/tracked_array.h"

namespace mesaform {

class paste_source;

struct paste_sample {
    double elevation = 0;
    double alpha = 0;
};

class paste_sampler {
public:
    // Copies the source, so that any number of threads may sample it.
    explicit paste_sampler(const paste_source& source);

    paste_sample pixel(int column, int row) const {
        const std::size_t index = static_cast<std::size_t>(row) * extents_.width() + column;
        return {elevations_[index], alphas_[index]};
    }

    // The mean over the footprint between two opposite corners when it is at least a pixel large, which keeps shrinking
    // free of aliasing. Otherwise a cubic B-spline at the first corner, which keeps enlarging smooth.
    paste_sample sample(quorin::DPoint corner, quorin::DPoint opposite) const;

private:
    paste_sample area_sample(quorin::DPoint low, quorin::DPoint high) const;
    paste_sample spline_sample(quorin::DPoint place) const;

    quorin::int_rect extents_;
    quorin::tracked_array<float> elevations_;
    quorin::tracked_array<float> alphas_;
};

}  // namespace mesaform
