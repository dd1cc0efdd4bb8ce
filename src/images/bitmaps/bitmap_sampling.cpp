// A bitmap's colour between its pixels: averaged over an area, or sampled bilinearly or bicubically.

#include <algorithm>
#include <array>
#include <cmath>

#include "images/bitmaps/bitmap.h"
#include "images/bitmaps/bitmap24.h"

namespace quorin {
namespace {

// Weights add up to 1 only within rounding, so an opaque result may come out a little below or
// above it.
constexpr double nearly_opaque = 0.999;
// In square pixels; dividing by less than this would blow up rounding errors.
constexpr double least_visible_area = 0.0001;

// Colours are weighted without being multiplied by their alpha. The callers leave out pixels that
// should not count.
struct weighted_sum {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    void add(const _RGBcolor& color, float its_alpha, double weight) {
        red += color.r * weight;
        green += color.g * weight;
        blue += color.b * weight;
        alpha += its_alpha * weight;
    }

    // The total is the caller's choice: area_average passes the area that counted, and the two
    // samplers pass 1 because their weights already add up to it.
    pixel4f divided_by(double total) const {
        const auto part = [total](double sum) { return static_cast<float>(sum / total); };
        return {{part(red), part(green), part(blue), part(alpha)}};
    }
};

// An alpha of 0.9995 becomes 1, and so does one slightly above 1; 0.99 stays.
pixel4f snapped_to_opaque(pixel4f pixel) {
    if (pixel.channels[3] > nearly_opaque) pixel.channels[3] = 1;
    return pixel;
}

// Hands `sample` the bitmap as its own class where that spares the virtual calls for each pixel.
template <class Sampler>
pixel4f with_kind(const bitmap& picture, Sampler sample) {
    // The casts rely on the kind code matching the class. Both classes are final, so calls on them
    // can be bound directly.
    if (picture.kind_code() == bitmap_kind::bgr) return sample(static_cast<const bitmap24&>(picture));
    if (picture.kind_code() == bitmap_kind::rgba) return sample(static_cast<const bitmap24a&>(picture));
    return sample(picture);
}

// The pixels of an indexed bitmap count as opaque here without their alpha being read.
float unindexed_alpha(const auto& picture, int x, int y) {
    return picture.is_indexed() ? 1.0f : picture.get_alpha(x, y);
}

// How much of a pixel lies between two positions.
double overlap(double from, double to, int pixel) {
    // From 2.25 to 4.5, pixel 2 gets 0.75, pixel 3 gets 1 and pixel 4 gets 0.5. A pixel outside
    // the range would give a negative length, so callers must pass only pixels that touch it.
    return std::min(to, pixel + 1.0) - std::max(from, static_cast<double>(pixel));
}

// The weights of the two pixels before a position and the two after it.
std::array<double, 4> b_spline_weights(double fraction) {
    // The cubic B-spline as a sum of truncated cubes, which is zero from a distance of 2 onwards.
    // At distance 0 it is (8 - 4) / 6 = 2/3, and at distance 1 it is 1/6.
    const auto kernel = [](double t) {
        const auto cube = [](double v) { return v > 0 ? v * v * v : 0; };
        return (cube(t + 2) - 4 * cube(t + 1) + 6 * cube(t) - 4 * cube(t - 1)) * 0.16666667;
    };
    // For a fraction of 0 the weights are 1/6, 2/3, 1/6 and 0. Even exactly on a pixel the
    // neighbours count, so the result is smoothed.
    return {kernel(-1 - fraction), kernel(-fraction), kernel(1 - fraction), kernel(2 - fraction)};
}

}  // namespace

// Takes the mean of the pixels under the area, each weighted by the part of it that is covered.
// Whatever lies outside the clip or the picture adds nothing but stays in the divisor: if half of
// the area hangs over the edge of a white opaque picture, each channel comes out as 0.5.
pixel4f bitmap::area_average(const sampled_area& area, const int_rect& clip) const {
    const double whole_area = (area.x1 - area.x0) * (area.y1 - area.y0);
    // Written as a negation so that a NaN area is turned away too.
    if (!(whole_area > 0)) return {};
    // The edges of the rectangle are inclusive, hence the ceiling less one: an area from 1.5 to 3
    // covers pixels 1 and 2, and does not take in pixel 3 with a share of zero.
    const int_rect span = int_rect{to_int(std::floor(area.x0)), to_int(std::floor(area.y0)),
                                   to_int(std::ceil(area.x1) - 1), to_int(std::ceil(area.y1) - 1)}
                              .intersected(clip)
                              .intersected(int_rect::of_size(size()));

    return with_kind(*this, [&](const auto& picture) {
        weighted_sum sum;
        double total = whole_area;
        for (int y = span.top; y <= span.bottom; ++y) {
            const double row_share = overlap(area.y0, area.y1, y);
            for (int x = span.left; x <= span.right; ++x) {
                const double share = overlap(area.x0, area.x1, x) * row_share;
                // A fully transparent pixel leaves both the sums and the total, so its hidden
                // colour cannot tint the mean. Beside one red opaque pixel of equal share, the
                // result is still full red.
                if (const float alpha = unindexed_alpha(picture, x, y); alpha != 0)
                    sum.add(picture.get_rgb(x, y), alpha, share);
                else
                    total -= share;
            }
        }
        // When nearly everything was transparent there is nothing left to divide by. Bitmaps
        // without alpha skip the test, so that a tiny area of 0.005 by 0.005 still gets its
        // colour.
        if (has_alpha() && !is_indexed() && total < least_visible_area) return pixel4f{};
        return snapped_to_opaque(sum.divided_by(total));
    });
}

// Pixel centres lie at halves here: x = 3.5 gives base 3 and fraction 0.
pixel4f bitmap::sample_bicubic(double x, double y) const {
    pixel4f result;
    // Further out no tap can touch the picture. The test also keeps NaN and huge positions from
    // being converted to integers.
    if (x > -2 && y > -2 && x < width_ + 2.0 && y < height_ + 2.0) {
        const int_point base{to_int(std::floor(x - 0.5)), to_int(std::floor(y - 0.5))};
        const auto across = b_spline_weights(x - 0.5 - base.x);
        const auto down = b_spline_weights(y - 0.5 - base.y);
        const int_rect taps{base.x - 1, base.y - 1, base.x + 2, base.y + 2};
        // Taps outside the picture are dropped without rescaling the rest, so the picture fades
        // out at its border. At x = 0 the base is -1 and the fraction 0.5, and pixels 0 and 1
        // together weigh only a half.
        const int_rect inside = taps.intersected(int_rect::of_size(size()));

        result = with_kind(*this, [&](const auto& picture) {
            weighted_sum sum;
            for (int row = inside.top; row <= inside.bottom; ++row) {
                for (int column = inside.left; column <= inside.right; ++column) {
                    // The weights are indexed from the uncut taps, so a cut on the left or top
                    // does not shift them.
                    if (const float alpha = unindexed_alpha(picture, column, row); alpha != 0)
                        sum.add(picture.get_rgb(column, row), alpha, across[column - taps.left] * down[row - taps.top]);
                }
            }
            return snapped_to_opaque(sum.divided_by(1));
        });
    }
    // Overrides the fading, also for positions outside the picture.
    if (is_indexed()) result.channels[3] = 1;
    return result;
}

// Whole numbers are pixel positions here, without the half-pixel offset of sample_bicubic: at x =
// 2.25, pixel 2 weighs 0.75 and pixel 3 weighs 0.25.
pixel4f bitmap::sample_bilinear(double x, double y) const {
    // The clamping below needs at least one column and row.
    if (pixels_.empty()) return {};
    // Positions outside take the border's colour, and NaN becomes 0 because the comparison fails.
    x = x > 0 ? std::min(x, width_ - 1.0) : 0;
    y = y > 0 ? std::min(y, height_ - 1.0) : 0;
    const int left = to_int(x);
    const int top = to_int(y);
    // In the last column the right neighbour is that column itself. With a width of 4, x = 7
    // becomes 3 and reads pixel 3 twice, with weights 1 and 0.
    const int right = std::min(left + 1, width_ - 1);
    const int bottom = std::min(top + 1, height_ - 1);
    const double across = x - left;
    const double down = y - top;

    return with_kind(*this, [&](const auto& picture) {
        weighted_sum sum;
        const auto add = [&](int column, int row, double weight) {
            sum.add(picture.get_rgb(column, row), picture.get_alpha(column, row), weight);
        };
        add(left, top, (1 - across) * (1 - down));
        add(right, top, across * (1 - down));
        add(left, bottom, (1 - across) * down);
        add(right, bottom, across * down);
        return sum.divided_by(1);
    });
}

}  // namespace quorin
