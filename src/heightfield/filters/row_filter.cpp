#include "heightfield/filters/row_filter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/memory/tracked_array.h"
#include "foundation/system/processors.h"
#include "foundation/system/strips.h"

namespace quorin {
namespace {

// The columns of the area, cut into tiles of the layout's width; the last one takes the remainder.
int tile_count(const row_filter_layout& layout) {
    if (layout.tile_width <= 0 || layout.tile_width >= layout.area.width()) return 1;
    return (layout.area.width() + layout.tile_width - 1) / layout.tile_width;
}

int_rect tile_of(const row_filter_layout& layout, const int_rect& strip, int tile) {
    if (tile_count(layout) == 1) return strip;
    const int left = strip.left + tile * layout.tile_width;
    return {left, strip.top, std::min(strip.right, left + layout.tile_width - 1), strip.bottom};
}

// Rows start on a cache line, so that the wide reads of a row never straddle two.
constexpr std::size_t floats_per_line = 64 / sizeof(float);

std::size_t in_whole_lines(int floats) {
    return (static_cast<std::size_t>(floats) + floats_per_line - 1) / floats_per_line * floats_per_line;
}

class sliding_window {
public:
    // Loads the rows that other strips are going to overwrite.
    sliding_window(const row_filter_layout& layout, const int_rect& strip, std::unique_ptr<row_filter> filter)
        : layout_(layout),
          strip_(strip),
          held_(strip.inflated(0, layout.reach).intersected(layout.readable)),
          shared_rows_(held_.height() - strip.height()),
          ring_rows_(std::min(2 * layout.reach + layout.rows_at_once, strip.height())),
          whole_length_(in_whole_lines(strip.width() + 2 * layout.margin)),
          tile_length_(in_whole_lines(tile_of(layout, strip, 0).width() + 2 * layout.margin)),
          rows_(shared_rows_ * whole_length_ + ring_rows_ * tile_length_ + floats_per_line, "filter rows",
                uninitialised),
          first_line_(
              (floats_per_line - reinterpret_cast<std::uintptr_t>(rows_.data()) / sizeof(float) % floats_per_line) %
              floats_per_line),
          filter_(std::move(filter)) {
        for (int z = held_.top; z <= held_.bottom; ++z) {
            if (!is_in_strip(z)) filter_->load(z, strip_, shared_row(z));
        }
    }

    // Rows of this strip that a neighbour has loaded already are not loaded again.
    void share_with(const sliding_window* above, const sliding_window* below) {
        loaded_by_neighbours_.assign(static_cast<std::size_t>(strip_.height()), nullptr);
        for (int z = strip_.top; z <= strip_.bottom; ++z) {
            const float*& loaded = loaded_by_neighbours_[static_cast<std::size_t>(z - strip_.top)];
            if (above && z <= above->held_.bottom) loaded = above->shared_row(z).data();
            if (below && z >= below->held_.top) loaded = below->shared_row(z).data();
        }
    }

    void run(const work_strip& strip, progress_reporter* progress) {
        const int tiles = tile_count(layout_);
        const float rows = static_cast<float>(tiles) * static_cast<float>(strip_.height());
        for (int t = 0; t < tiles && !strip.cancelled(); ++t) {
            const int_rect tile = tile_of(layout_, strip_, t);
            const std::size_t shared_offset = static_cast<std::size_t>(tile.left - strip_.left);
            int unloaded = strip_.top;
            for (int z = strip_.top; z <= strip_.bottom && !strip.cancelled(); z += layout_.rows_at_once) {
                const int count = std::min(layout_.rows_at_once, strip_.bottom - z + 1);
                for (; unloaded <= std::min(z + count - 1 + layout_.reach, strip_.bottom); ++unloaded) {
                    if (!loaded_by_neighbour(unloaded)) filter_->load(unloaded, tile, ring_row(unloaded, tile));
                }
                window_.resize(2 * layout_.reach + count);
                // The strip's rows follow each other round the ring, so only the first needs its slot worked out.
                const int first_in_strip = std::max(z - layout_.reach, strip_.top);
                const float* const ring = ring_row(strip_.top, tile).data();
                int slot = (first_in_strip - strip_.top) % ring_rows_;
                for (int row = z - layout_.reach; const float*& values : window_) {
                    if (row < held_.top || row > held_.bottom) {
                        values = nullptr;
                    } else if (is_in_strip(row)) {
                        const float* const elsewhere = loaded_by_neighbour(row);
                        values = elsewhere ? elsewhere + shared_offset
                                           : ring + static_cast<std::size_t>(slot) * tile_length_;
                        if (++slot == ring_rows_) slot = 0;
                    } else {
                        values = shared_row(row).data() + shared_offset;
                    }
                    ++row;
                }
                filter_->write_rows(z, count, tile, window_);
                strip.report(progress, (static_cast<float>(t) * static_cast<float>(strip_.height()) +
                                        static_cast<float>(z + count - strip_.top)) /
                                           rows);
            }
        }
    }

private:
    bool is_in_strip(int row) const { return row >= strip_.top && row <= strip_.bottom; }

    const float* loaded_by_neighbour(int row) const {
        return loaded_by_neighbours_[static_cast<std::size_t>(row - strip_.top)];
    }

    // The shared rows have places of their own, in all columns; the strip's own rows take turns in a ring.
    std::size_t shared_slot(int row) const {
        const int slot = row < strip_.top ? row - held_.top : row - strip_.bottom - 1 + (strip_.top - held_.top);
        return first_line_ + static_cast<std::size_t>(slot) * whole_length_;
    }
    std::span<float> shared_row(int row) {
        return rows_.span(shared_slot(row), static_cast<std::size_t>(strip_.width() + 2 * layout_.margin));
    }
    std::span<const float> shared_row(int row) const {
        return rows_.span(shared_slot(row), static_cast<std::size_t>(strip_.width() + 2 * layout_.margin));
    }
    std::span<float> ring_row(int row, const int_rect& tile) {
        const std::size_t slot = static_cast<std::size_t>((row - strip_.top) % ring_rows_);
        return rows_.span(first_line_ + shared_rows_ * whole_length_ + slot * tile_length_,
                          static_cast<std::size_t>(tile.width() + 2 * layout_.margin));
    }

    const row_filter_layout& layout_;
    int_rect strip_;
    int_rect held_;
    std::size_t shared_rows_;
    int ring_rows_;
    std::size_t whole_length_;
    std::size_t tile_length_;
    tracked_array<float> rows_;
    std::size_t first_line_;                          // where the first line of rows_ starts
    std::vector<const float*> loaded_by_neighbours_;  // for each row of the strip, in all columns; or null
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

// A block of sums, kept in registers: every loop over its lanes is unrolled, so no lane needs a place in memory.
template <typename Lane, std::size_t Lanes>
struct sum_block {
    static constexpr std::size_t lane_length = sizeof(Lane) / sizeof(float);
    static constexpr std::size_t length = Lanes * lane_length;

    Lane lanes[Lanes];

    [[gnu::always_inline]] static void load(Lane& lane, const float* values) {
        std::memcpy(&lane, values, sizeof lane);
    }

    [[gnu::always_inline]] void clear() {
#pragma GCC unroll 16
        for (std::size_t i = 0; i < Lanes; ++i) lanes[i] = Lane{};
    }

    [[gnu::always_inline]] void add(float weight, const float* values) {
#pragma GCC unroll 16
        for (std::size_t i = 0; i < Lanes; ++i) {
            Lane lane;
            load(lane, values + i * lane_length);
            lanes[i] += weight * lane;
        }
    }

    // Both blocks take the same values; each value is read once.
    [[gnu::always_inline]] static void add_to_both(sum_block& upper, float upper_weight, sum_block& lower,
                                                   float lower_weight, const float* values) {
#pragma GCC unroll 16
        for (std::size_t i = 0; i < Lanes; ++i) {
            Lane lane;
            load(lane, values + i * lane_length);
            upper.lanes[i] += upper_weight * lane;
            lower.lanes[i] += lower_weight * lane;
        }
    }

    template <typename Divide>
    [[gnu::always_inline]] void store(float* sums, std::size_t first, Divide divide) {
#pragma GCC unroll 16
        for (std::size_t i = 0; i < Lanes; ++i) {
            divide(lanes[i], first + i * lane_length);
            std::memcpy(sums + first + i * lane_length, &lanes[i], sizeof(Lane));
        }
    }
};

// Sums whole blocks from `first` on, and tells where it stopped. A block stays in registers while the taps go by, and
// is divided before it is stored.
template <typename Lane, std::size_t Lanes, typename Divide>
[[gnu::always_inline]] inline std::size_t sum_blocks(std::span<const filter_tap> taps, std::span<float> sums,
                                                     std::size_t first, Divide divide) {
    using block = sum_block<Lane, Lanes>;
    for (; first + block::length <= sums.size(); first += block::length) {
        block sum;
        sum.clear();
        for (const filter_tap& tap : taps) sum.add(tap.weight, tap.values + first);
        sum.store(sums.data(), first, divide);
    }
    return first;
}

// Two rows of sums whose taps share all rows but the first one's first and the second one's last.
template <typename Lane, std::size_t Lanes>
[[gnu::always_inline]] inline std::size_t sum_block_pairs(const tap_windows& windows, std::size_t first) {
    using block = sum_block<Lane, Lanes>;
    const std::span<const filter_tap> upper = windows.upper;
    const std::span<const filter_tap> lower = windows.lower;
    // The upper row's first tap is its own, unless both windows begin at the same row, at the top of what is readable.
    const std::size_t leading =
        upper.empty() || (!lower.empty() && upper.front().values == lower.front().values) ? 0 : 1;
    const std::size_t shared = upper.size() - leading;
    for (; first + block::length <= windows.upper_sums.size(); first += block::length) {
        block upper_sum;
        block lower_sum;
        upper_sum.clear();
        lower_sum.clear();
        if (leading) upper_sum.add(upper.front().weight, upper.front().values + first);
        for (std::size_t j = 0; j < shared; ++j) {
            block::add_to_both(upper_sum, upper[leading + j].weight, lower_sum, lower[j].weight,
                               upper[leading + j].values + first);
        }
        for (std::size_t j = shared; j < lower.size(); ++j) lower_sum.add(lower[j].weight, lower[j].values + first);
        upper_sum.store(windows.upper_sums.data(), first, divided_by_one{windows.upper_divisor});
        lower_sum.store(windows.lower_sums.data(), first, divided_by_one{windows.lower_divisor});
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
                          const std::function<std::unique_ptr<row_filter>(const int_rect& strip)>& make_filter,
                          progress_reporter* progress) {
    constexpr auto direction = strip_direction::rows;

    // A strip holds up to three reaches of rows. Together they should not need more memory than the area itself.
    const int affordable = std::max(1, layout.area.height() / std::max(1, 3 * layout.reach));
    const int count = std::min(affordable, count_worthwhile_strips(layout.area, direction, layout.cell_cost));

    std::vector<std::optional<sliding_window>> windows(count);
    run_strip_workers(layout.area, count, direction, [&](const work_strip& strip) {
        windows[strip.index].emplace(layout, strip.rect, make_filter(strip.rect));
    });
    run_strip_workers(layout.area, count, direction, [&](const work_strip& strip) {
        const auto neighbour = [&](int index) { return index >= 0 && index < count ? &*windows[index] : nullptr; };
        windows[strip.index]->share_with(neighbour(strip.index - 1), neighbour(strip.index + 1));
        windows[strip.index]->run(strip, progress);
    });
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

void row_filter::write_rows(int first, int count, const int_rect& tile, row_window window) {
    const std::size_t side = window.size() - static_cast<std::size_t>(count) + 1;
    for (int i = 0; i < count; ++i) write(first + i, tile, window.subspan(i, side));
}

}  // namespace quorin
