/*
 * Turns a filter and two sizes into weighted lists of source pixels, one list for each output
 * pixel of an axis. The kernels are plain functions of distance, and one table pairs each with its
 * support. `build_axis` looks up only the kernel: the support comes from its caller and may differ
 * from the table's.
 */
#include "foundation/raster/resample_filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/angles.h"
#include "foundation/numbers/to_int.h"

namespace quorin::resample {

namespace {

double b_spline(double x) {
    const double a = std::abs(x);
    if (a < 1) return a * a * a / 2 - a * a + 2.0 / 3;
    return a < 2 ? (2 - a) * (2 - a) * (2 - a) / 6 : 0;
}

double box(double x) {
    // Open at one end, so a centre of 2.5 takes pixel 2 (x = 0.5) and gives pixel 3 (x = -0.5) no
    // weight, instead of counting both.
    return x > -0.5 && x <= 0.5 ? 1 : 0;
}

double triangle(double x) {
    return std::max(0.0, 1 - std::abs(x));
}

double bell(double x) {
    const double a = std::abs(x);
    if (a < 0.5) return 0.75 - a * a;
    return a < 1.5 ? (a - 1.5) * (a - 1.5) / 2 : 0;
}

// With B = C = 1/3.
double mitchell(double x) {
    const double a = std::abs(x);
    if (a < 1) return (7 * a * a * a - 12 * a * a + 16.0 / 3) / 6;
    // Dips below zero, to about -0.035 at 1.5, so sums can pass the range of the source values.
    return a < 2 ? (-7.0 / 3 * a * a * a + 12 * a * a - 20 * a + 32.0 / 3) / 6 : 0;
}

double sinc(double x) {
    return x == 0 ? 1 : std::sin(pi * x) / (pi * x);
}

double lanczos3(double x) {
    const double a = std::abs(x);
    return a < 3 ? sinc(a) * sinc(a / 3) : 0;
}

struct filter_entry {
    kernel weight;
    double support;
};

const filter_entry& entry_of(filter index) {
    static constexpr std::array<filter_entry, 6> filters{
        {{b_spline, 2}, {box, 0.5}, {triangle, 1}, {bell, 1.5}, {mitchell, 2}, {lanczos3, 3}}};
    // The cast turns a negative index into a huge one, so this single test catches both ends.
    if (static_cast<std::size_t>(index) >= filters.size()) throw enum_error(static_cast<int>(index));
    return filters[static_cast<std::size_t>(index)];
}

// The last pixel is repeated and the first is not. A source shorter than the kernel's reach takes several rounds.
int reflected(int index, int size) {
    while (index < 0 || index >= size) index = index < 0 ? -index : 2 * size - 1 - index;
    // With size 4, index 4 becomes 3 and -1 becomes 1; with size 1, index 2 goes to -1, 1 and then
    // 0.
    return index;
}

contribs build_contributions(int pixel, double scale, int in_size, kernel weight, double support) {
    // Shrinking stretches the kernel, and lowers it to keep its area.
    const double squeeze = std::min(scale, 1.0);
    const double centre = pixel / scale;
    const double reach = support / squeeze;
    const int last = to_int(std::floor(centre + reach));

    contribs list;
    // Halving with a support of 2 gives a reach of 4: output pixel 3 is centred on 6 and takes
    // source pixels 2 to 10, nine entries.
    list.reserve(to_int<std::size_t>(2 * reach + 1));
    for (int j = to_int(std::ceil(centre - reach)); j <= last; ++j) {
        list.push_back({reflected(j, in_size), weight((centre - j) * squeeze) * squeeze});
    }
    // A support too narrow to reach any pixel still gives the output a value.
    if (list.empty()) list.push_back({reflected(to_int(centre + 0.5), in_size), 1});
    return list;
}

}  // namespace

kernel filter_by_index(filter index) {
    return entry_of(index).weight;
}

double support_of(filter index) {
    return entry_of(index).support;
}

axis_contribs build_axis(int out_size, int in_size, filter index, double support) try {
    // A source size of 0 would keep `reflected` looping for ever.
    if (out_size < 1 || in_size < 1) throw invalid_argument();
    const kernel weight = filter_by_index(index);
    const double scale = static_cast<double>(out_size) / in_size;

    axis_contribs axis;
    axis.reserve(static_cast<std::size_t>(out_size));
    for (int pixel = 0; pixel < out_size; ++pixel) {
        axis.push_back(build_contributions(pixel, scale, in_size, weight, support));
    }
    return axis;
} catch (const std::bad_alloc&) {
    throw memory_full_exception();
}

}  // namespace quorin::resample
