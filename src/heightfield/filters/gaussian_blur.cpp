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

// A row is blurred along its length as it is loaded, and the window is then summed downwards.
class blur_filter final : public row_filter {
public:
    blur_filter(heightfield& grid, const int_rect& area, const blur_kernel& kernel)
        : grid_(grid),
          writer_(grid, {weighting::selected_posts, clamping::none}),
          area_(area),
          padded_(area.width() + 2 * reach_of(kernel)),
          posts_(std::span(padded_).subspan(reach_of(kernel), area.width())),
          row_divisors_(area.width()),
          results_(area.width()),
          lower_results_(area.width()) {
        for (int offset = -reach_of(kernel); offset <= reach_of(kernel); ++offset) {
            across_.push_back({posts_.data() + offset, static_cast<float>(kernel.weight(offset))});
        }
        down_.reserve(across_.size());
        lower_down_.reserve(across_.size());
        std::ranges::fill(posts_, 1.0f);
        sum_taps(across_, row_divisors_);
    }

    void load(int row, std::span<float> loaded) override {
        std::ranges::copy(grid_.row(row, area_), posts_.begin());
        sum_taps(across_, loaded, row_divisors_);
    }

    void write(int row, row_window window) override {
        const float divisor = taps_down(window, down_);
        sum_taps(down_, results_, divisor);
        writer_.write(row, area_.left, results_);
    }

    // Two rows share all but two of their rows of taps.
    void write_rows(int first, int count, row_window window) override {
        if (count == 1) return write(first, window);
        const std::size_t side = across_.size();
        const float upper_divisor = taps_down(window.first(side), down_);
        const float lower_divisor = taps_down(window.subspan(1, side), lower_down_);
        sum_tap_windows({down_, lower_down_, results_, lower_results_, upper_divisor, lower_divisor});
        writer_.write(first, area_.left, results_);
        writer_.write(first + 1, area_.left, lower_results_);
    }

private:
    // The taps of the rows that there are, top first, and the sum of their weights.
    float taps_down(row_window window, std::vector<filter_tap>& taps) const {
        taps.clear();
        float divisor = 0;
        for (std::size_t i = 0; i < window.size(); ++i) {
            if (window[i]) divisor += taps.emplace_back(filter_tap{window[i], across_[i].weight}).weight;
        }
        return divisor;
    }

    const heightfield& grid_;
    row_writer writer_;
    int_rect area_;
    std::vector<float> padded_;  // one row between margins of zeros
    std::span<float> posts_;     // its middle
    std::vector<float> row_divisors_;
    std::vector<float> results_;
    std::vector<float> lower_results_;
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
                                   .loaded_length = static_cast<std::size_t>(area->width()),
                                   .cell_cost = 2 * radius_,
                                   .rows_at_once = 2};
    filter_rows_in_place(
        layout, [&] { return std::make_unique<blur_filter>(grid, *area, *this); }, progress);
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
