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

constexpr double pi = std::numbers::pi;

template <class Sample>
std::vector<Sample> rescaled(const std::vector<Sample>& source, int_size from, int_size to, const options& how = {}) {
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
        for (int i = 0; const double x : {-0.5, 0.0, 0.5, 1.25}) EXPECT_NEAR(weight(x), at[i++], 1e-6) << x;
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
    const axis_contribs doubled = build_axis(8, 4, filter::b_spline, 2);
    EXPECT_EQ(sources(doubled[0]), (std::vector{2, 1, 0, 1, 2}));
    EXPECT_EQ(sources(doubled[6]), (std::vector{1, 2, 3, 3, 2}));

    const contribs shrunk = build_axis(4, 16, filter::b_spline, 2)[2];
    ASSERT_EQ(shrunk.size(), 17u);
    EXPECT_EQ(shrunk[8].source, 8);
    EXPECT_DOUBLE_EQ(shrunk[8].weight, 2.0 / 3 / 4);
    EXPECT_DOUBLE_EQ(shrunk[12].weight, 1.0 / 6 / 4);
}

TEST(resampler, flat_areas_stay_exact_whatever_the_sizes) {
    for (const int_size from : {int_size{1, 1}, {2, 3}, {23, 17}}) {
        for (const int_size to : {int_size{1, 1}, {7, 40}}) {
            EXPECT_EQ(rescaled(std::vector(from.cell_count(), 0.1f), from, to, {filter::lanczos3}),
                      std::vector(to.cell_count(), 0.1f));
        }
    }
}

TEST(resampler, floats_copy_an_unchanged_axis_and_keep_to_their_limits) {
    const std::vector<float> source{0, 8, 0, -8, 0, 0};
    std::vector<float> result(12);
    rescale({result.data(), {6, 2}}, {source.data(), {3, 2}}, {filter::triangle}, -5, 7);
    EXPECT_EQ(result, (std::vector<float>{0, 4, 7, 4, 0, 0, -5, -4, 0, 0, 0, 0}));
}

TEST(resampler, bytes_are_always_filtered_and_saturate) {
    using bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(rescaled(bytes{0, 0, 100, 0, 0}, {5, 1}, {5, 1}), (bytes{0, 17, 67, 17, 0}));

    const bytes edge = rescaled(bytes{0, 0, 0, 255, 255, 255}, {1, 6}, {1, 12}, {filter::mitchell});
    EXPECT_EQ(edge[3], 0);
    EXPECT_EQ(edge[7], 255);
}

// Along each row through the filter, then down each column of those sums, as the rescaler's blocks, rings of rows and
// strips must add up. Bytes are rounded after each pass.
template <class Sample, class Real>
std::vector<Sample> plainly_rescaled(const std::vector<Sample>& source, int_size from, int_size to) {
    const auto finished = [](Real sum) {
        if constexpr (std::is_same_v<Sample, float>) {
            return sum;
        } else {
            return static_cast<Real>(std::clamp(static_cast<int>(sum + 0.5), 0, 255));
        }
    };
    const axis_contribs across = build_axis(to.width, from.width, filter::b_spline, 2);
    std::vector<Sample> expected;
    for (const contribs& rows : build_axis(to.height, from.height, filter::b_spline, 2)) {
        for (const contribs& columns : across) {
            const auto row_sum = [&](int y) {
                Real sum = 0;
                bool differs = false;
                for (const auto& [x, weight] : columns) {
                    sum += source[y * from.width + x] * static_cast<Real>(weight);
                    differs |= source[y * from.width + x] != source[y * from.width + columns.front().source];
                }
                return finished(differs ? sum : source[y * from.width + columns.front().source]);
            };
            Real sum = 0;
            bool differs = false;
            for (const auto& [y, row_weight] : rows) {
                sum += row_sum(y) * static_cast<Real>(row_weight);
                differs |= row_sum(y) != row_sum(rows.front().source);
            }
            expected.push_back(static_cast<Sample>(finished(differs ? sum : row_sum(rows.front().source))));
        }
    }
    return expected;
}

TEST(resampler, blocks_rings_and_strips_give_the_plain_two_pass_result) {
    // Sizes that fill no whole block of lanes, with axes that shrink, grow, shrink far (many rows kept at once) and
    // start from a single row.
    const std::pair<int_size, int_size> cases[] = {{{411, 37}, {301, 50}}, {{64, 203}, {29, 61}}, {{13, 9}, {40, 70}},
                                                   {{300, 400}, {7, 9}},   {{17, 1}, {5, 3}},     {{8, 16}, {16, 8}}};
    for (const auto& [from, to] : cases) {
        std::vector<float> source(from.cell_count());
        std::ranges::generate(source,
                              [random = std::mt19937()]() mutable { return static_cast<float>(random() % 1000); });
        // Equal runs here and there, where the sum must give way to the value itself.
        std::fill_n(source.begin(), std::min<std::size_t>(source.size(), 40), 7.0f);
        std::vector<std::uint8_t> bytes(source.size());
        std::ranges::transform(source, bytes.begin(), [](float value) { return static_cast<std::uint8_t>(value); });

        const std::vector<float> expected = plainly_rescaled<float, float>(source, from, to);
        const std::vector<std::uint8_t> expected_bytes = plainly_rescaled<std::uint8_t, double>(bytes, from, to);
        for (const int strips : {1, 3, 7}) {
            SCOPED_TRACE(testing::Message() << from.width << " x " << from.height << " to " << to.width << " x "
                                            << to.height << " in " << strips << " strips");
            const forced_strip_count forced(strips);
            EXPECT_TRUE(rescaled(source, from, to) == expected);
            EXPECT_TRUE(rescaled(bytes, from, to) == expected_bytes);
        }
    }
}

TEST(resampler, progress_ends_at_one_and_can_cancel) {
    const std::vector<float> source(4);
    float last = 0;
    progress_reporter watcher([&](float fraction) { last = fraction; });
    rescaled(source, {2, 2}, {1, 3}, {.progress = &watcher});
    EXPECT_EQ(last, 1);

    progress_reporter canceller([](float) { throw user_cancelled_process(); });
    EXPECT_THROW(rescaled(source, {2, 2}, {600, 600}, {.progress = &canceller}), user_cancelled_process);
}

}  // namespace
}  // namespace quorin::resample
