#include "foundation/raster/resampler.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "foundation/memory/tracked_array.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/processors.h"
#include "foundation/system/strips.h"

namespace quorin::resample {

namespace {

// Sums are formed for this many neighbouring lines at once, in one vector register where the processor has them wide
// enough. Filtering along a row takes its lanes from the rows below it, so square blocks of samples are turned on their
// side before that pass and back after it.
constexpr int lane_count = 8;

constexpr int cost_per_cell = 16;

template <class Real>
struct lanes_of;
template <>
struct lanes_of<float> {
    using type [[gnu::vector_size(lane_count * sizeof(float))]] = float;
};
template <>
struct lanes_of<double> {
    using type [[gnu::vector_size(lane_count * sizeof(double))]] = double;
};
template <class Real>
using lanes = typename lanes_of<Real>::type;

// Vectors go in and out through references: a function that returned one would be passed differently with and without
// the wider registers.
template <class Real>
[[gnu::always_inline]] inline void load(lanes<Real>& values, const Real* from) {
    std::memcpy(&values, from, sizeof values);
}

template <class Real>
[[gnu::always_inline]] inline void store(Real* to, const lanes<Real>& values) {
    std::memcpy(to, &values, sizeof values);
}

// Lane j of line i trades places with lane i of line j.
template <class Lanes>
[[gnu::always_inline]] inline void transpose(Lanes (&line)[lane_count]) {
    Lanes pairs[lane_count];
    for (int i = 0; i < lane_count; i += 2) {
        pairs[i] = __builtin_shufflevector(line[i], line[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        pairs[i + 1] = __builtin_shufflevector(line[i], line[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    Lanes quads[lane_count];
    for (int i = 0; i < lane_count; i += 4) {
        for (int j = 0; j < 2; ++j) {
            quads[i + 2 * j] = __builtin_shufflevector(pairs[i + j], pairs[i + j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            quads[i + 2 * j + 1] = __builtin_shufflevector(pairs[i + j], pairs[i + j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        }
    }
    for (int i = 0; i < 4; ++i) {
        line[i] = __builtin_shufflevector(quads[i], quads[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        line[i + 4] = __builtin_shufflevector(quads[i], quads[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// `line(i)` points to the lanes of source pixel i. Where all of them are equal in a lane, the sum is that value.
template <class Real>
[[gnu::always_inline]] inline void weighted_sum(lanes<Real>& sum, const contribs& list, auto line) {
    lanes<Real> first;
    load(first, line(list.front().source));
    sum = lanes<Real>{};
    decltype(first != first) differs{};
    for (const contribution& part : list) {
        lanes<Real> values;
        load(values, line(part.source));
        sum += values * static_cast<Real>(part.weight);
        differs |= values != first;
    }
    sum = differs ? sum : first;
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

    static void between_passes(lanes<float>&) {}
    void finish(lanes<float>& sums) const {
        sums = sums < lowest ? lowest : sums;
        sums = highest < sums ? highest : sums;
    }
};

struct byte_rules {
    using sample = std::uint8_t;
    using real = double;

    static void between_passes(lanes<double>& sums) { finish(sums); }
    static void finish(lanes<double>& sums) {
        for (int i = 0; i < lane_count; ++i) sums[i] = to_int<std::uint8_t>(sums[i] + 0.5);
    }
};

// Which source rows the output rows are made of. The rows are filtered across in groups of lanes from the top, and an
// output row is filtered down as soon as all of its rows are there, so only a few of them are kept at a time.
struct row_schedule {
    std::vector<int> lowest;
    std::vector<int> highest;
    int kept_rows = 0;

    explicit row_schedule(const axis_contribs& down, int source_rows) {
        int ready = 0;
        for (const contribs& list : down) {
            const auto [low, high] = std::ranges::minmax(list, {}, &contribution::source);
            lowest.push_back(low.source);
            highest.push_back(high.source);
            while (ready <= high.source) ready = std::min(ready + lane_count, source_rows);
            // When this row is filtered down, rows `low` to `ready` - 1 must all still be in the ring.
            kept_rows = std::max(kept_rows, ready - low.source);
        }
    }
};

template <class Rules>
struct rescaler {
    using real = typename Rules::real;
    using sample = typename Rules::sample;
    using line = lanes<real>;

    plane<typename Rules::sample> destination;
    plane<const typename Rules::sample> source;
    axis_contribs across;
    axis_contribs down;
    Rules rules;
    row_schedule rows = row_schedule(down, source.size.height);

    void run(progress_reporter* progress) const;

    // The strip's columns are filtered across into a ring of rows, and as soon as an output row has all of its rows
    // there it is filtered down. Whatever a strip works on at a time stays in the cache.
    void run_strip(const work_strip& strip, progress_reporter* progress) const {
        const int left = strip.rect.left;
        const std::span<const contribs> columns = std::span(across).subspan(left, strip.rect.width());
        int first = source.size.width;
        int last = 0;
        for (const contribs& list : columns) {
            const auto [low, high] = std::ranges::minmax(list, {}, &contribution::source);
            first = std::min(first, low.source);
            last = std::max(last, high.source);
        }

        const int ring_width = (strip.rect.width() + lane_count - 1) / lane_count * lane_count;
        tracked_array<real> turned(static_cast<std::size_t>(last - first + 1) * lane_count, "zoom::tmp", uninitialised);
        tracked_array<real> ring(static_cast<std::size_t>(rows.kept_rows) * ring_width, "zoom::tmp", uninitialised);
        const auto ring_row = [&](int row) {
            return &ring[static_cast<std::size_t>(row % rows.kept_rows) * ring_width];
        };

        int next_row = 0;
        for (int top = 0; top < source.size.height && !strip.cancelled(); top += lane_count) {
            const int height = std::min(lane_count, source.size.height - top);
            turn(top, height, first, last, turned.data());
            filter_across(columns, turned.data(), first, top, height, ring_row);
            for (; next_row < destination.size.height && rows.highest[next_row] < top + height; ++next_row) {
                filter_down(next_row, left, strip.rect.width(), ring_row);
            }
            strip.report(progress, static_cast<float>(top + height) / static_cast<float>(source.size.height));
        }
    }

    // Source columns `first` to `last` of rows `top` on, each column made lanes: one for each row.
    void turn(int top, int height, int first, int last, real* turned) const {
        int x = first;
        if constexpr (std::is_same_v<sample, real>) {
            if (source.column_step == 1) {
                const sample* row[lane_count];
                for (int i = 0; i < lane_count; ++i) row[i] = &source.at(0, top + std::min(i, height - 1));
                for (; x + lane_count - 1 <= last; x += lane_count) {
                    line block[lane_count];
                    for (int i = 0; i < lane_count; ++i) load(block[i], row[i] + x);
                    transpose(block);
                    for (int i = 0; i < lane_count; ++i) store(turned + (x - first + i) * lane_count, block[i]);
                }
            }
        }
        for (; x <= last; ++x) {
            for (int i = 0; i < lane_count; ++i) {
                turned[(x - first) * lane_count + i] = source.at(x, top + std::min(i, height - 1));
            }
        }
    }

    // The sums of a block of columns are turned back into rows of the ring. Lanes beyond the strip are summed down with
    // the others, and then dropped.
    void filter_across(std::span<const contribs> columns, const real* turned, int first, int top, int height,
                       auto ring_row) const {
        const auto source_column = [&](int x) { return turned + std::ptrdiff_t{x - first} * lane_count; };
        for (std::size_t x = 0; x < columns.size(); x += lane_count) {
            line block[lane_count];
            for (std::size_t i = 0; i < lane_count; ++i) {
                if (x + i < columns.size()) {
                    weighted_sum<real>(block[i], columns[x + i], source_column);
                } else {
                    block[i] = line{};
                }
            }
            transpose(block);
            for (int i = 0; i < height; ++i) {
                Rules::between_passes(block[i]);
                store(ring_row(top + i) + x, block[i]);
            }
        }
    }

    void filter_down(int y, int left, int width, auto ring_row) const {
        sample* out = &destination.at(left, y);
        for (int x = 0; x < width; x += lane_count) {
            const auto source_row = [&](int row) { return ring_row(row) + x; };
            line sums;
            weighted_sum<real>(sums, down[y], source_row);
            rules.finish(sums);
            const int count = std::min(lane_count, width - x);
            if constexpr (std::is_same_v<sample, real>) {
                if (destination.column_step == 1 && count == lane_count) {
                    std::memcpy(out + x, &sums, sizeof sums);
                    continue;
                }
            }
            for (int i = 0; i < count; ++i) out[(x + i) * destination.column_step] = static_cast<sample>(sums[i]);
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
