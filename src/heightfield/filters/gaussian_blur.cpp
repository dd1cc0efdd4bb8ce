// The Gaussian blur, and the unsharp mask that is made from it.
#include "heightfield/filters/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/numbers/to_int.h"
#include "heightfield/filters/blur_kernel.h"
#include "heightfield/filters/row_filter.h"
#include "heightfield/grid/paste.h"
#include "heightfield/grid/row_writer.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

// The two outermost taps weigh nothing.
int reach_of(const blur_kernel& kernel) {
    return kernel.radius() - 1;
}

// Across, as many columns as its window of rows fits into the processor's nearest caches, in whole blocks of the sums:
// columns beyond the last whole block are summed one at a time. No tile is narrower than the reach, so the one before
// a tile holds all of its left margin.
int tile_width_for(int reach) {
    constexpr int cached_floats = 16384;
    constexpr int block = 64;
    const int wanted = std::max(reach, cached_floats / (2 * reach + 2));
    return (wanted + block - 1) / block * block;
}

// The rows of a tile lie far apart in memory, where the processor does not look ahead by itself: the part of a row that
// is loaded a few rows further on is asked for early.
constexpr int rows_ahead = 8;

void fetch_early(std::span<const float> values) {
    constexpr std::size_t cache_line = 64 / sizeof(float);
    for (std::size_t i = 0; i < values.size(); i += cache_line) __builtin_prefetch(&values[i]);
    __builtin_prefetch(&values.back());
}

// A row is blurred along its length as it is loaded, and the window is then summed downwards.
class blur_filter final : public row_filter {
public:
    blur_filter(heightfield& grid, const int_rect& area, const int_rect& strip, const blur_kernel& kernel)
        : grid_(grid),
          writer_(grid, {weighting::selected_posts, clamping::none}),
          area_(area),
          strip_(strip),
          reach_(reach_of(kernel)),
          padded_(area.width() + 2 * reach_),
          row_divisors_(area.width()),
          results_(area.width()),
          lower_results_(area.width()),
          kept_(static_cast<std::size_t>(strip.height()) * static_cast<std::size_t>(reach_)) {
        const std::span<float> posts = std::span(padded_).subspan(reach_, area.width());
        for (int offset = -reach_; offset <= reach_; ++offset) {
            across_.push_back({posts.data() + offset, static_cast<float>(kernel.weight(offset))});
        }
        down_.resize(across_.size());
        lower_down_.resize(across_.size());
        std::ranges::fill(posts, 1.0f);
        sum_taps(across_, row_divisors_);
    }

    // Outside the area the padding holds zeros. Within the strip, the columns of the tile before come from what it
    // kept.
    void load(int row, const int_rect& tile, std::span<float> loaded) override {
        const int first = std::max(area_.left, tile.left - reach_);
        const int last = std::min(area_.right, tile.right + reach_);
        const std::span<float> padding = std::span(padded_).first(tile.width() + 2 * reach_);
        const auto at = [&](int column) { return padding.begin() + (column - tile.left + reach_); };
        std::fill(padding.begin(), at(first), 0.0f);
        std::fill(at(last + 1), padding.end(), 0.0f);
        int unwritten = first;
        if (first < tile.left && row >= strip_.top && row <= strip_.bottom) {
            std::ranges::copy(kept_row(row), at(first));
            unwritten = tile.left;
        }
        std::ranges::copy(grid_.row(row, {unwritten, row, last, row}), at(unwritten));
        if (row + rows_ahead <= strip_.bottom) fetch_early(grid_.row(row + rows_ahead, {first, 0, last, 0}));
        sum_taps(across_, loaded, std::span(row_divisors_).subspan(tile.left - area_.left, loaded.size()));
    }

    void write(int row, const int_rect& tile, row_window window) override {
        const std::span<float> results = std::span(results_).first(tile.width());
        const taps_and_divisor down = taps_down(window, down_);
        sum_taps(down.taps, results, down.divisor);
        store(row, tile, results);
    }

    // Two rows share all but two of their rows of taps.
    void write_rows(int first, int count, const int_rect& tile, row_window window) override {
        if (count == 1) return write(first, tile, window);
        const std::span<float> results = std::span(results_).first(tile.width());
        const std::span<float> lower_results = std::span(lower_results_).first(tile.width());
        const std::size_t side = across_.size();
        const taps_and_divisor upper = taps_down(window.first(side), down_);
        const taps_and_divisor lower = taps_down(window.subspan(1, side), lower_down_);
        sum_tap_windows({upper.taps, lower.taps, results, lower_results, upper.divisor, lower.divisor});
        store(first, tile, results);
        store(first + 1, tile, lower_results);
    }

private:
    struct taps_and_divisor {
        std::span<const filter_tap> taps;
        float divisor = 0;
    };

    // The taps of the rows that there are, top first, and the sum of their weights. `room` has a place for each row.
    taps_and_divisor taps_down(row_window window, std::vector<filter_tap>& room) const {
        std::size_t count = 0;
        float divisor = 0;
        for (std::size_t i = 0; i < window.size(); ++i) {
            if (!window[i]) continue;
            room[count++] = {window[i], across_[i].weight};
            divisor += across_[i].weight;
        }
        return {std::span(room).first(count), divisor};
    }

    std::span<float> kept_row(int row) {
        return std::span(kept_).subspan(static_cast<std::size_t>(row - strip_.top) * reach_, reach_);
    }

    // What the next tile loads of the row is kept first.
    void store(int row, const int_rect& tile, std::span<const float> results) {
        if (tile.right < area_.right) {
            std::ranges::copy(grid_.row(row, {tile.right - reach_ + 1, row, tile.right, row}), kept_row(row).begin());
        }
        writer_.write(row, tile.left, results);
    }

    const heightfield& grid_;
    row_writer writer_;
    int_rect area_;
    int_rect strip_;
    int reach_;
    std::vector<float> padded_;  // the tile's row between its margins
    std::vector<float> row_divisors_;
    std::vector<float> results_;
    std::vector<float> lower_results_;
    std::vector<float> kept_;  // the last columns of the tile before, as they were
    std::vector<filter_tap> across_;
    std::vector<filter_tap> down_;
    std::vector<filter_tap> lower_down_;
};

}  // namespace

void blur_kernel::apply(heightfield& grid, progress_reporter* progress) const {
    const std::optional<int_rect> area = grid.work_rect();
    if (!area) return;
    const row_filter_layout layout{.area = *area,
                                   .readable = *area,
                                   .reach = reach_of(*this),
                                   .cell_cost = 2 * radius_,
                                   .rows_at_once = 2,
                                   .tile_width = tile_width_for(reach_of(*this))};
    filter_rows_in_place(
        layout, [&](const int_rect& strip) { return std::make_unique<blur_filter>(grid, *area, strip, *this); },
        progress);
}

bool gaussian_blur(heightfield& grid, int radius, progress_reporter* progress) {
    blur_kernel(radius).apply(grid, progress);
    return grid.has_elevations();
}

bool unsharp_mask(heightfield& grid, float radius, float threshold, float amount, progress_reporter* progress) {
    const std::optional<int_rect> area = grid.work_rect();
    if (!area) return false;
    heightfield scratch(area->width(), area->height());
    scratch.copy_limits(grid);
    copy_rect_from(scratch, grid, *area, {});

    constexpr float blur_share = 0.9f;
    progress_reporter blurring([=](float done) { report_progress(progress, blur_share * done); });
    progress_reporter sharpening([=](float done) { report_progress(progress, std::lerp(blur_share, 1.0f, done)); });
    blur_kernel(to_int(radius)).apply(scratch, &blurring);
    row_writer(scratch).write_rows(scratch.extents(), &sharpening, [&](int z, std::span<float> results) {
        const std::span<const float> posts = grid.row(area->top + z, *area);
        const std::span<const float> blurred = scratch.row(z);
        for (std::size_t i = 0; i < results.size(); ++i) {
            const float detail = posts[i] - blurred[i];
            results[i] = std::abs(detail) >= threshold ? posts[i] + detail * amount : posts[i];
        }
    });
    copy_rect_from(grid, scratch, scratch.extents(), area->top_left(), true);
    return true;
}

}  // namespace quorin
