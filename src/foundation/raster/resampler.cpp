#include "foundation/raster/resampler.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "foundation/memory/tracked_array.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/processors.h"
#include "foundation/system/strips.h"

namespace quorin::resample {

namespace {

// Sums are formed for this many neighbouring lines at once, which the compiler turns into vector instructions.
constexpr int lane_count = 16;

// The output is made in bands of so many columns that a band's half-filtered rows stay in the cache.
constexpr int band_width = 8 * lane_count;

constexpr int cost_per_cell = 16;

template <class Real>
using lanes = std::array<Real, lane_count>;

// `line(i)` gives the lanes of source pixel i.
template <class Real>
lanes<Real> weighted_sum(const contribs& list, auto line) {
    const lanes<Real> first = line(list.front().source);
    lanes<Real> sum{};
    lanes<int> differs{};
    for (const contribution& part : list) {
        const lanes<Real>& values = line(part.source);
        const auto weight = static_cast<Real>(part.weight);
        for (int i = 0; i < lane_count; ++i) {
            sum[i] += values[i] * weight;
            differs[i] |= values[i] != first[i];
        }
    }
    for (int i = 0; i < lane_count; ++i) sum[i] = differs[i] ? sum[i] : first[i];
    return sum;
}

axis_contribs copied_axis(int size) {
    axis_contribs axis;
    for (int i = 0; i < size; ++i) axis.push_back({{i, 1}});
    return axis;
}

// How floats and bytes differ: the type of their sums, and what becomes of a sum between the passes and at the end.
struct float_rules {
    using sample = float;
    using real = float;
    float lowest;
    float highest;

    static float between_passes(float sum) { return sum; }
    float finished(float sum) const { return std::min(std::max(sum, lowest), highest); }
};

struct byte_rules {
    using sample = std::uint8_t;
    using real = double;

    static double between_passes(double sum) { return finished(sum); }
    static std::uint8_t finished(double sum) { return to_int<std::uint8_t>(sum + 0.5); }
};

template <class Rules>
struct rescaler {
    using real = typename Rules::real;

    // The source's rows, filtered down to the columns of one band.
    using band_rows = std::span<std::array<lanes<real>, band_width / lane_count>>;

    plane<typename Rules::sample> destination;
    plane<const typename Rules::sample> source;
    axis_contribs across;
    axis_contribs down;
    Rules rules;

    void run(progress_reporter* progress) const;

    void run_strip(const work_strip& strip, progress_reporter* progress) const {
        // Every lane is written before it is read, so the rows need not be cleared first, and a block that the thread
        // has had before can be given again without new pages.
        tracked_array<typename band_rows::value_type> rows(static_cast<std::size_t>(source.size.height), "zoom::tmp",
                                                           uninitialised);
        // Bands of equal width, so that the last one of a strip is not a sliver that costs almost as much as a whole.
        const int bands = (strip.rect.width() + band_width - 1) / band_width;
        const int even_width = (strip.rect.width() + bands - 1) / bands;
        for (int left = strip.rect.left; left <= strip.rect.right && !strip.cancelled(); left += even_width) {
            const int width = std::min(even_width, strip.rect.right - left + 1);
            filter_across(std::span(across).subspan(left, width), rows.span());
            filter_down(rows.span(), left, width);
            const int finished = left + width - strip.rect.left;
            strip.report(progress, static_cast<float>(finished) / static_cast<float>(strip.rect.width()));
        }
    }

    // Here the lanes are rows, so the source is turned on its side a few rows at a time.
    void filter_across(std::span<const contribs> columns, band_rows rows) const {
        int first = source.size.width;
        int last = 0;
        for (const contribs& list : columns) {
            const auto [low, high] = std::ranges::minmax(list, {}, &contribution::source);
            first = std::min(first, low.source);
            last = std::max(last, high.source);
        }

        std::vector<lanes<real>> turned(static_cast<std::size_t>(last - first + 1));
        const auto source_column = [&](int x) -> const lanes<real>& { return turned[x - first]; };
        for (int top = 0; top < source.size.height; top += lane_count) {
            const int height = std::min(lane_count, source.size.height - top);
            for (int i = 0; i < height; ++i) {
                for (int x = first; x <= last; ++x) turned[x - first][i] = source.at(x, top + i);
            }
            for (std::size_t x = 0; x < columns.size(); ++x) {
                const lanes<real> sums = weighted_sum<real>(columns[x], source_column);
                for (int i = 0; i < height; ++i) {
                    rows[top + i][x / lane_count][x % lane_count] = Rules::between_passes(sums[i]);
                }
            }
            // The lanes beyond the band are summed down with the others, and then dropped.
            for (std::size_t x = columns.size(); x % lane_count != 0; ++x) {
                for (int i = 0; i < height; ++i) rows[top + i][x / lane_count][x % lane_count] = 0;
            }
        }
    }

    void filter_down(band_rows rows, int left, int width) const {
        for (int y = 0; y < destination.size.height; ++y) {
            for (int x = 0; x < width; x += lane_count) {
                const auto source_row = [&](int row) -> const lanes<real>& { return rows[row][x / lane_count]; };
                const lanes<real> sums = weighted_sum<real>(down[y], source_row);
                const int count = std::min(lane_count, width - x);
                for (int i = 0; i < count; ++i) destination.at(left + x + i, y) = rules.finished(sums[i]);
            }
        }
    }
};

#if defined(__x86_64__)
// The wider registers take the same steps on more lanes at once, so the sums keep their bits.
template <class Rules>
[[gnu::target("avx2"), gnu::flatten]] void run_strip_in_wide_vectors(const rescaler<Rules>& work,
                                                                     const work_strip& strip,
                                                                     progress_reporter* progress) {
    work.run_strip(strip, progress);
}
#endif

template <class Rules>
void rescaler<Rules>::run(progress_reporter* progress) const {
    const auto area = int_rect::of_size(destination.size.width, std::max(source.size.height, destination.size.height));
    for_each_column_strip(
        area,
        [&](const work_strip& strip) {
#if defined(__x86_64__)
            if (has_wide_vectors()) return run_strip_in_wide_vectors(*this, strip, progress);
#endif
            run_strip(strip, progress);
        },
        cost_per_cell);
}

}  // namespace

void rescale(plane<float> destination, plane<const float> source, const options& how, float lowest, float highest) {
    if (destination.size.cell_count() == 0 || source.size.cell_count() == 0) return;
    const auto axis = [&](int to, int from) {
        return to == from ? copied_axis(to) : build_axis(to, from, how.index, how.support);
    };
    rescaler<float_rules>{destination,
                          source,
                          axis(destination.size.width, source.size.width),
                          axis(destination.size.height, source.size.height),
                          {std::max(lowest, -widest_limit), std::min(highest, widest_limit)}}
        .run(how.progress);
}

void rescale(plane<std::uint8_t> destination, plane<const std::uint8_t> source, const options& how) {
    if (destination.size.cell_count() == 0 || source.size.cell_count() == 0) return;
    const auto axis = [&](int to, int from) { return build_axis(to, from, how.index, how.support); };
    rescaler<byte_rules>{destination, source, axis(destination.size.width, source.size.width),
                         axis(destination.size.height, source.size.height)}
        .run(how.progress);
}

}  // namespace quorin::resample
