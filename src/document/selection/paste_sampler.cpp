/*
 * Keeps a private copy of the paste source, one array of elevations and one of alphas, and answers
 * queries at fractional places from it. The constructor reads the source row by row; after that
 * the queries only read the two arrays. A footprint goes either to an area-weighted mean or to a
 * spline over the four by four pixels around its first corner. Both ways collect their pixels in a
 * weighted_sum, leave out those with alpha 0, and give an empty sample when nothing is left.
 */
#include "document/selection/paste_sampler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/selection/paste_source.h"
#include "foundation/numbers/to_int.h"
#include "foundation/raster/resample_filters.h"

using namespace quorin;

namespace mesaform {
namespace {

constexpr double least_covered_area = 0.0001;
constexpr double nearly_opaque = 0.999;

class weighted_sum {
public:
    void add(paste_sample pixel, double weight) {
        elevation_ += pixel.elevation * weight;
        alpha_ += pixel.alpha * weight;
        weight_ += weight;
    }

    // The alpha fades where pixels are missing; the elevation must not, or the patch would lie in a trench.
    paste_sample result(double full_weight) const {
        // Nothing was added: the empty sample avoids 0 / 0.
        if (weight_ <= 0) return {};
        // Two divisors: with half the full weight on opaque pixels at 100, the elevation is 50 /
        // 0.5 = 100 but the alpha 0.5 / 1 = 0.5. Sums of rounded weights may end just short of 1,
        // so 0.9995 becomes exactly 1.
        const double alpha = alpha_ / full_weight;
        return {elevation_ / weight_, alpha > nearly_opaque ? 1 : alpha};
    }

private:
    double elevation_ = 0;
    double alpha_ = 0;
    double weight_ = 0;
};

// Holds only for a pixel that the span touches, otherwise it turns negative. Pixel 2 in the span
// 2.25 to 5 gives 3 - 2.25 = 0.75.
double overlap(int pixel, double from, double to) {
    return std::min<double>(pixel + 1, to) - std::max<double>(pixel, from);
}

// Of the pixels from one before to two after the one whose centre lies `fraction` before the sample.
std::array<double, 4> spline_weights(double fraction) {
    static const resample::kernel spline = resample::filter_by_index(resample::filter::b_spline);
    // A fraction of 0.25 asks the kernel at 1.25, 0.25, -0.75 and -1.75, in the order of the
    // pixels.
    return {spline(fraction + 1), spline(fraction), spline(fraction - 1), spline(fraction - 2)};
}

}  // namespace

paste_sampler::paste_sampler(const paste_source& source)
    : extents_(int_rect::of_size(source.paste_size())),
      elevations_(extents_.cell_count(), "pasted elevations"),
      alphas_(extents_.cell_count(), "pasted alpha") {
    if (!extents_.has_cells()) return;
    const std::size_t width = extents_.width();
    // `bottom` is the last row itself, not one past it.
    for (int row = 0; row <= extents_.bottom; ++row) {
        source.read_paste_row(row, elevations_.span(row * width, width), alphas_.span(row * width, width));
    }
}

paste_sample paste_sampler::sample(DPoint corner, DPoint opposite) const {
    // Written as a negation so that NaN goes to the spline, which refuses it. A footprint mirrored
    // along one axis has a negative product and goes there too.
    if (!((opposite.x - corner.x) * (opposite.y - corner.y) >= 1)) return spline_sample(corner);
    // The product is positive here, so both axes run the same way and comparing x settles y as
    // well.
    return corner.x < opposite.x ? area_sample(corner, opposite) : area_sample(opposite, corner);
}

paste_sample paste_sampler::area_sample(DPoint low, DPoint high) const {
    // The bounds are inclusive: 1.5 to 4.0 gives pixels 1 to 3, as pixel 4 is only touched at its
    // edge.
    const int_rect pixels = extents_.intersected({to_int(std::floor(low.x)), to_int(std::floor(low.y)),
                                                  to_int(std::ceil(high.x) - 1), to_int(std::ceil(high.y) - 1)});
    // Area beyond the edges stays in the total and fades the alpha, while transparent pixels
    // inside are taken off it.
    double total = (high.x - low.x) * (high.y - low.y);
    weighted_sum sum;
    for (int row = pixels.top; row <= pixels.bottom; ++row) {
        const double height = overlap(row, low.y, high.y);
        for (int column = pixels.left; column <= pixels.right; ++column) {
            const double area = height * overlap(column, low.x, high.x);
            if (const paste_sample here = pixel(column, row); here.alpha != 0) {
                sum.add(here, area);
            } else {
                total -= area;
            }
        }
    }
    return total < least_covered_area ? paste_sample{} : sum.result(total);
}

paste_sample paste_sampler::spline_sample(DPoint place) const {
    // Centres lie at half pixels: 3.75 gives pixel 3, whose centre is 3.5, and a fraction of 0.25.
    const double x = std::floor(place.x - 0.5);
    const double z = std::floor(place.y - 0.5);
    // Exactly the places whose four by four pixels can touch the extents. It also keeps NaN and
    // huge values away from the casts to int below.
    if (!(x >= -2 && x <= extents_.width() && z >= -2 && z <= extents_.height())) return {};

    const std::array<double, 4> across = spline_weights(place.x - 0.5 - x);
    const std::array<double, 4> down = spline_weights(place.y - 0.5 - z);
    const int_rect support = int_rect{-1, -1, 2, 2}.translated(static_cast<int>(x), static_cast<int>(z));
    const int_rect pixels = support.intersected(extents_);
    weighted_sum sum;
    for (int row = pixels.top; row <= pixels.bottom; ++row) {
        for (int column = pixels.left; column <= pixels.right; ++column) {
            const paste_sample here = pixel(column, row);
            // Weights are indexed from the uncut support, so they stay with their pixels where the
            // edge cuts some off.
            if (here.alpha != 0) sum.add(here, across[column - support.left] * down[row - support.top]);
        }
    }
    // The weights of a cubic B-spline add up to 1, so missing and transparent pixels both lower
    // the alpha.
    return sum.result(1);
}

}  // namespace mesaform
