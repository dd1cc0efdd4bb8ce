// The filters that rasters are rescaled with, and which source pixels each output pixel is made of.
#pragma once

#include <vector>

namespace quorin::resample {

enum class filter { b_spline = 0, box = 1, triangle = 2, bell = 3, mitchell = 4, lanczos3 = 5 };

// The weight of a source pixel at a distance from the centre of the output pixel.
using kernel = double (*)(double distance);

kernel filter_by_index(filter index);

// The radius beyond which the filter's kernel is zero.
double support_of(filter index);

struct contribution {
    int source = 0;
    double weight = 0;
};

// What one output pixel is made of, and the same for every output pixel of an axis.
using contribs = std::vector<contribution>;
using axis_contribs = std::vector<contribs>;

// Output pixel 0 lies on source pixel 0. Sources beyond the ends are reflected back in, and the weights are not made to
// add up to one. Throws memory_full_exception.
axis_contribs build_axis(int out_size, int in_size, filter index, double support);

}  // namespace quorin::resample
