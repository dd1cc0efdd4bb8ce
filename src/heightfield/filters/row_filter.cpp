#include "heightfield/filters/row_filter.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/memory/tracked_array.h"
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
          ring_rows_(std::min(2 * layout.reach + 1, strip.bottom - held_.top + 1)),
          rows_((ring_rows_ + held_.bottom - strip.bottom) * layout.loaded_length, "filter rows", uninitialised),
          window_(2 * layout.reach + 1),
          filter_(std::move(filter)) {
        for (int z = held_.top; z < strip.top; ++z) filter_->load(z, slot_of(z));
        for (int z = strip.bottom + 1; z <= held_.bottom; ++z) filter_->load(z, slot_of(z));
    }

    void run(const work_strip& strip, progress_reporter* progress) {
        int unloaded = strip_.top;
        for (int z = strip_.top; z <= strip_.bottom && !strip.cancelled(); ++z) {
            for (; unloaded <= std::min(z + layout_.reach, strip_.bottom); ++unloaded) {
                filter_->load(unloaded, slot_of(unloaded));
            }
            for (int row = z - layout_.reach; const float*& values : window_) {
                values = row >= held_.top && row <= held_.bottom ? slot_of(row).data() : nullptr;
                ++row;
            }
            filter_->write(z, window_);
            strip.report_row(progress, z);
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

// Spelled out, because the compiler's own rearranging of the loop over the taps ends in scalar code. Where the
// processor has no registers this wide, the compiler uses two narrower ones.
using eight_floats [[gnu::vector_size(8 * sizeof(float))]] = float;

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

template <typename Divide>
[[gnu::always_inline]] inline void sum_all(std::span<const filter_tap> taps, std::span<float> sums, Divide divide) {
    const std::size_t rest = sum_blocks<eight_floats, 4>(taps, sums, 0, divide);
    sum_blocks<float, 1>(taps, sums, rest, divide);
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

// The wider registers take the same steps on twice the posts at once, so the sums keep their bits.
#if defined(__x86_64__)
#define MESAFORM_WIDEST_REGISTERS [[gnu::target_clones("avx2", "default")]]
#else
#define MESAFORM_WIDEST_REGISTERS
#endif

MESAFORM_WIDEST_REGISTERS void sum_taps(std::span<const filter_tap> taps, std::span<float> sums) {
    sum_all(taps, sums, undivided{});
}

MESAFORM_WIDEST_REGISTERS void sum_taps(std::span<const filter_tap> taps, std::span<float> sums,
                                        std::span<const float> divisors) {
    sum_all(taps, sums, divided_by_each{divisors.data()});
}

MESAFORM_WIDEST_REGISTERS void sum_taps(std::span<const filter_tap> taps, std::span<float> sums, float divisor) {
    sum_all(taps, sums, divided_by_one{divisor});
}

}  // namespace quorin
