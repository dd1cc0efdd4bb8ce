// The resampler's filter kernels, and rescaling by them.
#include "foundation/raster/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/progress_reporter.h"
#include "foundation/system/strips.h"

namespace quorin::resample {
namespace {

// In double precision, and inside this namespace it is found before quorin's own pi, which is a
// float.
constexpr double pi = std::numbers::pi;

template <class Sample>
std::vector<Sample> rescaled(const std::vector<Sample>& source, int_size from, int_size to, const options& how = {}) {
    // The rows are packed without gaps, so the vectors hold exactly as many samples as the planes
    // have cells.
    std::vector<Sample> result(to.cell_count());
    rescale(plane<Sample>{result.data(), to}, plane<const Sample>{source.data(), from}, how);
    return result;
}

TEST(resample_filters, kernels_have_their_values) {
    const struct {
        filter index;
        double at[4];  // -0.5, 0, 0.5 and 1.25
    } cases[] = {
        {filter::b_spline, {23.0 / 48, 2.0 / 3, 23.0 / 48, 9.0 / 128}},
        {filter::box, {0, 1, 1, 0}},
        {filter::triangle, {0.5, 1, 0.5, 0}},
        {filter::bell, {0.5, 0.75, 0.5, 1.0 / 32}},
        {filter::mitchell, {77.0 / 144, 8.0 / 9, 77.0 / 144, -3.0 / 128}},
        // sinc(x) sinc(x / 3): at 0.5, (2 / pi) (3 / pi); at 1.25, sin(5 pi / 4) sin(5 pi / 12) / (25 pi² / 48).
        {filter::lanczos3, {6 / (pi * pi), 1, 6 / (pi * pi), -0.7071068 * 0.9659258 / (pi * pi * 25 / 48)}},
    };
    for (const auto& [index, at] : cases) {
        SCOPED_TRACE(static_cast<int>(index));
        const kernel weight = filter_by_index(index);
        // The box is the one kernel here with different values at -0.5 and 0.5. Including only one
        // of its ends makes a sample midway between two outputs count once.
        for (int i = 0; const double x : {-0.5, 0.0, 0.5, 1.25}) EXPECT_NEAR(weight(x), at[i++], 1e-6) << x;
        // Pins the support from both sides: the kernel still has weight just within it and none
        // just beyond. A support stated too small would cut off contributions.
        EXPECT_NE(weight(support_of(index) - 0.01), 0);
        EXPECT_EQ(weight(support_of(index) + 0.01), 0);
    }
    EXPECT_THROW(filter_by_index(filter{6}), enum_error);
}

TEST(resample_filters, the_two_ends_reflect_differently) {
    const auto sources = [](const contribs& list) {
        std::vector<int> result;
        for (const contribution& part : list) result.push_back(part.source);
        return result;
    };
    // Output i is centred on source i * 4 / 8, and the kernel reaches two sources to either side.
    // Output 0 wants -2 to 2: at the low end -1 becomes 1, so the edge is not repeated. Output 6
    // wants 1 to 5: at the high end 4 becomes 3 and 5 becomes 2, so the edge is repeated.
    const axis_contribs doubled = build_axis(8, 4, filter::b_spline, 2);
    EXPECT_EQ(sources(doubled[0]), (std::vector{2, 1, 0, 1, 2}));
    EXPECT_EQ(sources(doubled[6]), (std::vector{1, 2, 3, 3, 2}));

    // Shrinking by 4 stretches the kernel by 4: output 2 is centred on source 8 and reaches 8
    // sources either way, 17 in all. Weights are divided by 4 to make up for that. Source 12 is 4
    // away, which is 1 in the kernel's own units, where the spline is 1 / 6.
    const contribs shrunk = build_axis(4, 16, filter::b_spline, 2)[2];
    ASSERT_EQ(shrunk.size(), 17u);
    EXPECT_EQ(shrunk[8].source, 8);
    EXPECT_DOUBLE_EQ(shrunk[8].weight, 2.0 / 3 / 4);
    EXPECT_DOUBLE_EQ(shrunk[12].weight, 1.0 / 6 / 4);
}

TEST(resampler, flat_areas_stay_exact_whatever_the_sizes) {
    for (const int_size from : {int_size{1, 1}, {2, 3}, {23, 17}}) {
        for (const int_size to : {int_size{1, 1}, {7, 40}}) {
            // 0.1 has no exact float, so a weighted sum of equal samples could be off in its last
            // bit. Exact equality requires that equal sources give their own value.
            EXPECT_EQ(rescaled(std::vector(from.cell_count(), 0.1f), from, to, {filter::lanczos3}),
                      std::vector(to.cell_count(), 0.1f));
        }
    }
}

TEST(resampler, floats_copy_an_unchanged_axis_and_keep_to_their_limits) {
    const std::vector<float> source{0, 8, 0, -8, 0, 0};
    std::vector<float> result(12);
    // Doubling the width puts the odd outputs midway between sources, hence 4 and -4. The samples
    // 8 and -8 are reached in full and clamped to 7 and -5.
    rescale({result.data(), {6, 2}}, {source.data(), {3, 2}}, {filter::triangle}, -5, 7);
    EXPECT_EQ(result, (std::vector<float>{0, 4, 7, 4, 0, 0, -5, -4, 0, 0, 0, 0}));
}

TEST(resampler, bytes_are_always_filtered_and_saturate) {
    using bytes = std::vector<std::uint8_t>;
    // Even at an unchanged size the spline's weights 1/6, 2/3 and 1/6 apply: 100 spreads to 16.7,
    // 66.7 and 16.7, rounded to 17, 67 and 17.
    EXPECT_EQ(rescaled(bytes{0, 0, 100, 0, 0}, {5, 1}, {5, 1}), (bytes{0, 17, 67, 17, 0}));

    // Mitchell is negative beyond a distance of 1. Output 3, centred on 1.5, gets -5/144 of the
    // first 255, about -8.9, and output 7 about 263.9. Both must stop at the byte's limits and not
    // wrap around.
    const bytes edge = rescaled(bytes{0, 0, 0, 255, 255, 255}, {1, 6}, {1, 12}, {filter::mitchell});
    EXPECT_EQ(edge[3], 0);
    EXPECT_EQ(edge[7], 255);
}

// Floats are kept within these in the comparisons below, which the random samples go beyond on both sides.
constexpr float lowest_kept = 50;
constexpr float highest_kept = 950;

// Along each row through the filter, then down each column of those sums, as the rescaler's blocks, rings of rows and
// strips must add up. Bytes are rounded after each pass and always filtered; floats are clamped at the end, and an axis
// of floats whose size stays is copied.
template <class Sample, class Real>
std::vector<Sample> plainly_rescaled(const std::vector<Sample>& source, int_size from, int_size to) {
    constexpr bool floats = std::is_same_v<Sample, float>;
    // last marks the second pass. A float leaves the first pass unclamped, since clamping there
    // would change the sums of the second.
    const auto finished = [](Real sum, bool last) {
        if constexpr (floats) {
            return last ? std::clamp(sum, lowest_kept, highest_kept) : sum;
        } else {
            // Adding 0.5 and cutting off the fraction rounds to nearest for sums from zero up;
            // what is below zero ends at 0 by the clamp.
            return static_cast<Real>(std::clamp(static_cast<int>(sum + 0.5), 0, 255));
        }
    };
    const auto axis = [](int out_size, int in_size) {
        if (!floats || out_size != in_size) return build_axis(out_size, in_size, filter::b_spline, 2);
        axis_contribs copied;
        // One source with weight 1 makes the loops below copy this axis without a case of its own.
        for (int i = 0; i < out_size; ++i) copied.push_back({{i, 1}});
        return copied;
    };
    const axis_contribs across = axis(to.width, from.width);
    std::vector<Sample> expected;
    // Output rows are outside and columns inside, so expected grows in the same row order as the
    // packed results.
    for (const contribs& rows : axis(to.height, from.height)) {
        for (const contribs& columns : across) {
            // One source row filtered for the current output column. It is worked out anew for
            // each use, which is slow but leaves no buffer that could hold a stale row.
            const auto row_sum = [&](int y) {
                Real sum = 0;
                bool differs = false;
                for (const auto& [x, weight] : columns) {
                    // The results are compared bit for bit, so the precision of Real, the cast of
                    // the weight before the product and the order of adding are all part of what
                    // is expected.
                    sum += source[y * from.width + x] * static_cast<Real>(weight);
                    // Compares with the first source of the list. When none differs, that value is
                    // returned in place of the sum, whose rounding could miss it.
                    differs |= source[y * from.width + x] != source[y * from.width + columns.front().source];
                }
                return finished(differs ? sum : source[y * from.width + columns.front().source], false);
            };
            Real sum = 0;
            bool differs = false;
            for (const auto& [y, row_weight] : rows) {
                sum += row_sum(y) * static_cast<Real>(row_weight);
                // The same rule for the second pass, applied to the finished row sums: for bytes
                // these are already rounded, so rows that differ only in the fraction count as
                // equal.
                differs |= row_sum(y) != row_sum(rows.front().source);
            }
            expected.push_back(static_cast<Sample>(finished(differs ? sum : row_sum(rows.front().source), true)));
        }
    }
    return expected;
}

// Gives floats the limits that plainly_rescaled clamps to; bytes are bounded by their type and
// take the defaults.
template <class Sample>
void rescale_kept(plane<Sample> destination, plane<const Sample> source) {
    if constexpr (std::is_same_v<Sample, float>) {
        rescale(destination, source, {}, lowest_kept, highest_kept);
    } else {
        rescale(destination, source);
    }
}

// Through planes of contiguous rows, and through planes whose samples lie three apart, between others, in rows that
// run from the bottom up and are wider than the plane.
template <class Sample>
std::pair<std::vector<Sample>, std::vector<Sample>> rescaled_both_ways(const std::vector<Sample>& source, int_size from,
                                                                       int_size to) {
    std::vector<Sample> contiguous(to.cell_count());
    rescale_kept<Sample>({contiguous.data(), to}, {source.data(), from});

    constexpr int step = 3;
    // Fills the gaps between samples. A genuine sample may also be 99, which does no harm because
    // the plane's own cells are reset before the check.
    static constexpr Sample untouched = 99;
    const auto spread = [](int_size size) {
        // Five more samples than the row needs, so a row step mistaken for width times step would
        // show.
        const std::ptrdiff_t row_step = size.width * step + 5;
        return std::pair{std::vector<Sample>(static_cast<std::size_t>(row_step * size.height), untouched), row_step};
    };
    auto [spread_source, source_row_step] = spread(from);
    auto [spread_result, result_row_step] = spread(to);
    const auto bottom_up = [&](std::vector<Sample>& samples, int_size size, std::ptrdiff_t row_step) {
        // Points one sample into the last row in memory, and the negative step makes that row y =
        // 0. For 3 by 2 samples the row step is 14, so the first sample is at 15 and the row below
        // it at 1.
        return plane<Sample>{samples.data() + (size.height - 1) * row_step + 1, size, -row_step, step};
    };
    const plane<Sample> spread_in = bottom_up(spread_source, from, source_row_step);
    for (int y = 0; y < from.height; ++y) {
        // Writing through the plane puts the same picture into the other layout, so both ways must
        // give the same result.
        for (int x = 0; x < from.width; ++x) spread_in.at(x, y) = source[y * from.width + x];
    }
    const plane<Sample> spread_out = bottom_up(spread_result, to, result_row_step);
    rescale_kept<Sample>(spread_out, {spread_in.first, from, spread_in.row_step, step});

    std::vector<Sample> gathered;
    for (int y = 0; y < to.height; ++y) {
        // Takes the result out and puts the filler back, so that afterwards the whole buffer must
        // be filler again and a stray write between the samples stands out.
        for (int x = 0; x < to.width; ++x) gathered.push_back(std::exchange(spread_out.at(x, y), untouched));
    }
    EXPECT_TRUE(std::ranges::all_of(spread_result, [&](Sample sample) { return sample == untouched; }))
        << "only the plane's own samples are written";
    return {contiguous, gathered};
}

TEST(resampler, blocks_rings_and_strips_give_the_plain_two_pass_result) {
    // Sizes that fill no whole block of lanes, with axes that shrink, grow, shrink far (many rows kept at once), keep
    // their size and start from a single row.
    const std::pair<int_size, int_size> cases[] = {{{411, 37}, {301, 50}}, {{64, 203}, {29, 61}}, {{13, 9}, {40, 70}},
                                                   {{300, 400}, {7, 9}},   {{17, 1}, {5, 3}},     {{8, 16}, {16, 8}},
                                                   {{45, 61}, {45, 20}},   {{30, 17}, {71, 17}}};
    for (const auto& [from, to] : cases) {
        std::vector<float> source(from.cell_count());
        // The generator has its default seed, so the samples, whole numbers from 0 to 999, are the
        // same on each run and a failure can be repeated.
        std::ranges::generate(source,
                              [random = std::mt19937()]() mutable { return static_cast<float>(random() % 1000); });
        // Equal runs here and there, where the sum must give way to the value itself.
        std::fill_n(source.begin(), std::min<std::size_t>(source.size(), 40), 7.0f);
        std::vector<std::uint8_t> bytes(source.size());
        // The remainder keeps the values within a byte; the equal run of sevens survives it.
        std::ranges::transform(source, bytes.begin(),
                               [](float value) { return static_cast<std::uint8_t>(static_cast<int>(value) % 256); });

        // The second type is the one sums are kept in: float for floats, double for bytes. Another
        // choice would round differently and break the exact comparisons below.
        const std::vector<float> expected = plainly_rescaled<float, float>(source, from, to);
        const std::vector<std::uint8_t> expected_bytes = plainly_rescaled<std::uint8_t, double>(bytes, from, to);
        // How the work is divided must not show in the result, so the expected samples are worked
        // out once, outside this loop.
        for (const int strips : {1, 3, 7}) {
            SCOPED_TRACE(testing::Message() << from.width << " x " << from.height << " to " << to.width << " x "
                                            << to.height << " in " << strips << " strips");
            // Has to stay in scope for both calls of rescaled_both_ways below.
            const forced_strip_count forced(strips);
            const auto [floats, spread_floats] = rescaled_both_ways(source, from, to);
            EXPECT_TRUE(floats == expected);
            EXPECT_TRUE(spread_floats == expected);
            const auto [rescaled_bytes, spread_bytes] = rescaled_both_ways(bytes, from, to);
            EXPECT_TRUE(rescaled_bytes == expected_bytes);
            EXPECT_TRUE(spread_bytes == expected_bytes);
        }
    }
}

TEST(resampler, progress_ends_at_one_and_can_cancel) {
    const std::vector<float> source(4);
    float last = 0;
    progress_reporter watcher([&](float fraction) { last = fraction; });
    // The last report has to be exactly 1, even for a picture of only three samples.
    rescaled(source, {2, 2}, {1, 3}, {.progress = &watcher});
    EXPECT_EQ(last, 1);

    progress_reporter canceller([](float) { throw user_cancelled_process(); });
    // The exception thrown by the reporter has to come out of rescale with its type unchanged, so
    // that a caller can tell a cancellation from a failure.
    EXPECT_THROW(rescaled(source, {2, 2}, {600, 600}, {.progress = &canceller}), user_cancelled_process);
}

}  // namespace
}  // namespace quorin::resample
