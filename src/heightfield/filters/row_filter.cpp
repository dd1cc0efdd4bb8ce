#include "heightfield/filters/row_filter.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/memory/tracked_array.h"
#include "foundation/system/processors.h"
#include "foundation/system/strips.h"

namespace quorin {
namespace {

class sliding_window {
public:
    // Loads the rows that other strips are going to overwrite.
    sliding_window(const row_filter_layout& layout, const int_rect& strip, std::unique_ptr<row_filter> filter)
        : layout_(layout),
          strip_(strip),
          held_(strip.inflated(0, layout.reach).intersected(layout.readable)),
          ring_rows_(std::min(2 * layout.reach + layout.rows_at_once, strip.bottom - held_.top + 1)),
          rows_((ring_rows_ + held_.bottom - strip.bottom) * layout.loaded_length, "filter rows", uninitialised),
          filter_(std::move(filter)) {
        for (int z = held_.top; z < strip.top; ++z) filter_->load(z, slot_of(z));
        for (int z = strip.bottom + 1; z <= held_.bottom; ++z) filter_->load(z, slot_of(z));
    }

    void run(const work_strip& strip, progress_reporter* progress) {
        int unloaded = strip_.top;
        for (int z = strip_.top; z <= strip_.bottom && !strip.cancelled(); z += layout_.rows_at_once) {
            const int count = std::min(layout_.rows_at_once, strip_.bottom - z + 1);
            for (; unloaded <= std::min(z + count - 1 + layout_.reach, strip_.bottom); ++unloaded) {
                filter_->load(unloaded, slot_of(unloaded));
            }
            window_.resize(2 * layout_.reach + count);
            for (int row = z - layout_.reach; const float*& values : window_) {
                values = row >= held_.top && row <= held_.bottom ? slot_of(row).data() : nullptr;
                ++row;
            }
            filter_->write_rows(z, count, window_);
            strip.report_row(progress, z + count - 1);
        }
    }

private:
    // The rows below the strip have places of their own; all others take turns in a ring.
    std::span<float> slot_of(int row) {
        const int slot = row > strip_.bottom ? ring_rows_ + row - strip_.bottom - 1 : (row - held_.top) % ring_rows_;
        return rows_.span(slot * layout_.loaded_length, layout_.loaded_length);
    }

    const row_filter_layout& layout_;
    int_rect strip_;
    int_rect held_;
    int ring_rows_;
    tracked_array<float> rows_;
    std::vector<const float*> window_;
    std::unique_ptr<row_filter> filter_;
};

// Spelled out, because the compiler's own rearranging of the loop over the taps ends in scalar code.
using four_floats [[gnu::vector_size(4 * sizeof(float))]] = float;
using eight_floats [[gnu::vector_size(8 * sizeof(float))]] = float;

// A sum waits for the one before it in its lane, so eight of them are kept going at once: enough to keep the
// processor's adders busy, and few enough to stay in its registers. The wider registers take the same steps on twice
// the posts at once, so the sums keep their bits.
constexpr std::size_t blocks_at_once = 8;

// No divisor: the sums are kept as they are.
struct undivided {
    template <typename Lane>
    void operator()(Lane&, std::size_t) const {}
};

// Each sum divided by its own divisor.
struct divided_by_each {
    const float* divisors;
    template <typename Lane>
    void operator()(Lane& sum, std::size_t first) const {
        Lane divisor;
        std::memcpy(&divisor, divisors + first, sizeof divisor);
        sum /= divisor;
    }
};

// All sums divided by one divisor.
struct divided_by_one {
    float divisor;
    template <typename Lane>
    void operator()(Lane& sum, std::size_t) const {
        sum /= divisor;
    }
};

// Sums whole blocks from `first` on, and tells where it stopped. A block stays in registers while the taps go by, and
// is divided before it is stored.
template <typename Lane, std::size_t Lanes, typename Divide>
[[gnu::always_inline]] inline std::size_t sum_blocks(std::span<const filter_tap> taps, std::span<float> sums,
                                                     std::size_t first, Divide divide) {
    constexpr std::size_t lane_length = sizeof(Lane) / sizeof(float);
    for (; first + Lanes * lane_length <= sums.size(); first += Lanes * lane_length) {
        Lane block[Lanes] = {};
        for (const filter_tap& tap : taps) {
            for (std::size_t i = 0; i < Lanes; ++i) {
                Lane values;
                std::memcpy(&values, tap.values + first + i * lane_length, sizeof values);
                block[i] += tap.weight * values;
            }
        }
        for (std::size_t i = 0; i < Lanes; ++i) {
            divide(block[i], first + i * lane_length);
            std::memcpy(&sums[first + i * lane_length], &block[i], sizeof(Lane));
        }
    }
    return first;
}

// Two rows of sums whose taps share all rows but the first one's first and the second one's last.
template <typename Lane, std::size_t Lanes>
[[gnu::always_inline]] inline std::size_t sum_block_pairs(const tap_windows& windows, std::size_t first) {
    constexpr std::size_t lane_length = sizeof(Lane) / sizeof(float);
    constexpr std::size_t block_length = Lanes * lane_length;
    const std::span<const filter_tap> upper = windows.upper;
    const std::span<const filter_tap> lower = windows.lower;
    const std::size_t leading =
        upper.empty() || (!lower.empty() && upper.front().values == lower.front().values) ? 0 : 1;
    const std::size_t shared = upper.size() - leading;
    const auto add = [&](Lane* block, const filter_tap& tap, std::size_t at) {
        for (std::size_t i = 0; i < Lanes; ++i) {
            Lane values;
            std::memcpy(&values, tap.values + at + i * lane_length, sizeof values);
            block[i] += tap.weight * values;
        }
    };
    const auto add_both = [&](Lane* upper_block, Lane* lower_block, const filter_tap& upper_tap,
                              const filter_tap& lower_tap, std::size_t at) {
        for (std::size_t i = 0; i < Lanes; ++i) {
            Lane values;
            std::memcpy(&values, upper_tap.values + at + i * lane_length, sizeof values);
            upper_block[i] += upper_tap.weight * values;
            lower_block[i] += lower_tap.weight * values;
        }
    };
    for (; first + block_length <= windows.upper_sums.size(); first += block_length) {
        Lane upper_block[Lanes] = {};
        Lane lower_block[Lanes] = {};
        if (leading) add(upper_block, upper.front(), first);
        for (std::size_t j = 0; j < shared; ++j)
            add_both(upper_block, lower_block, upper[leading + j], lower[j], first);
        for (std::size_t j = shared; j < lower.size(); ++j) add(lower_block, lower[j], first);
        for (std::size_t i = 0; i < Lanes; ++i) {
            upper_block[i] /= windows.upper_divisor;
            lower_block[i] /= windows.lower_divisor;
            std::memcpy(&windows.upper_sums[first + i * lane_length], &upper_block[i], sizeof(Lane));
            std::memcpy(&windows.lower_sums[first + i * lane_length], &lower_block[i], sizeof(Lane));
        }
    }
    return first;
}

template <typename Lane, typename Divide>
[[gnu::always_inline]] inline void sum_all(std::span<const filter_tap> taps, std::span<float> sums, Divide divide) {
    const std::size_t rest = sum_blocks<Lane, blocks_at_once>(taps, sums, 0, divide);
    sum_blocks<float, 1>(taps, sums, rest, divide);
}

template <typename Lane>
[[gnu::always_inline]] inline void sum_all_windows(const tap_windows& windows) {
    const std::size_t rest = sum_block_pairs<Lane, blocks_at_once / 2>(windows, 0);
    sum_block_pairs<float, 1>(windows, rest);
}

#if defined(__x86_64__)
template <typename Divide>
[[gnu::target("avx2")]] void sum_in_wide_registers(std::span<const filter_tap> taps, std::span<float> sums,
                                                   Divide divide) {
    sum_all<eight_floats>(taps, sums, divide);
}

[[gnu::target("avx2")]] void sum_windows_in_wide_registers(const tap_windows& windows) {
    sum_all_windows<eight_floats>(windows);
}
#endif

template <typename Divide>
void sum_any(std::span<const filter_tap> taps, std::span<float> sums, Divide divide) {
#if defined(__x86_64__)
    if (has_wide_vectors()) return sum_in_wide_registers(taps, sums, divide);
#endif
    sum_all<four_floats>(taps, sums, divide);
}

}  // namespace

void filter_rows_in_place(const row_filter_layout& layout,
                          const std::function<std::unique_ptr<row_filter>()>& make_filter,
                          progress_reporter* progress) {
    constexpr auto direction = strip_direction::rows;

    // A strip holds up to three reaches of rows. Together they should not need more memory than the area itself.
    const int affordable = std::max(1, layout.area.height() / std::max(1, 3 * layout.reach));
    const int count = std::min(affordable, count_worthwhile_strips(layout.area, direction, layout.cell_cost));

    std::vector<std::optional<sliding_window>> windows(count);
    run_strip_workers(layout.area, count, direction, [&](const work_strip& strip) {
        windows[strip.index].emplace(layout, strip.rect, make_filter());
    });
    run_strip_workers(layout.area, count, direction,
                      [&](const work_strip& strip) { windows[strip.index]->run(strip, progress); });
}

void sum_taps(std::span<const filter_tap> taps, std::span<float> sums) {
    sum_any(taps, sums, undivided{});
}

void sum_taps(std::span<const filter_tap> taps, std::span<float> sums, std::span<const float> divisors) {
    sum_any(taps, sums, divided_by_each{divisors.data()});
}

void sum_taps(std::span<const filter_tap> taps, std::span<float> sums, float divisor) {
    sum_any(taps, sums, divided_by_one{divisor});
}

void sum_tap_windows(const tap_windows& windows) {
#if defined(__x86_64__)
    if (has_wide_vectors()) return sum_windows_in_wide_registers(windows);
#endif
    sum_all_windows<four_floats>(windows);
}

void row_filter::write_rows(int first, int count, row_window window) {
    const std::size_t side = window.size() - static_cast<std::size_t>(count) + 1;
    for (int i = 0; i < count; ++i) write(first + i, window.subspan(i, side));
}

}  // namespace quorin
