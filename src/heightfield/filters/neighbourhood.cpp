#include "heightfield/filters/neighbourhood.h"

#include <algorithm>
#include <vector>

#include "heightfield/filters/row_filter.h"

namespace quorin {
namespace {

// Rows are loaded with a margin, which holds zeros where it lies outside the raster. The divisors are then the same
// sums, taken over rows that hold a one for every cell that exists.
class averaging_filter final : public row_filter {
public:
    averaging_filter(const averaged_raster& raster, const int_rect& area, const neighbourhood& around)
        : raster_(raster),
          around_(around),
          with_margin_(area.inflated(around.reach)),
          inside_(with_margin_.intersected(raster.extents)),
          existing_(with_margin_.width()),
          divisors_(area.width()),
          averages_(area.width()) {
        std::ranges::fill(inside_part_of(existing_), 1.0f);
        taps_.reserve(around.weights.size());
    }

    // Its layout has no tiles.
    void load(int row, const int_rect&, std::span<float> loaded) override {
        std::ranges::fill(loaded.first(around_.reach), 0.0f);
        std::ranges::fill(loaded.last(around_.reach), 0.0f);
        raster_.read({inside_.left, row, inside_.right, row}, inside_part_of(loaded));
    }

    void write(int row, const int_rect&, row_window window) override {
        const bool complete = window.front() && window.back();
        if (!complete || !divisors_complete_) {
            taps_for(window, existing_.data());
            sum_taps(taps_, divisors_);
        }
        divisors_complete_ = complete;

        taps_for(window, nullptr);
        sum_taps(taps_, averages_, divisors_);
        raster_.write(row, {window[around_.reach] + around_.reach, averages_.size()}, averages_);
    }

private:
    std::span<float> inside_part_of(std::span<float> loaded) const {
        return loaded.subspan(inside_.left - with_margin_.left, inside_.width());
    }

    // `stand_in`, if there is one, is summed in place of each row.
    void taps_for(row_window window, const float* stand_in) {
        taps_.clear();
        for (int down = 0; down < around_.side(); ++down) {
            if (!window[down]) continue;
            const float* values = stand_in ? stand_in : window[down];
            for (int across = 0; across < around_.side(); ++across) {
                taps_.push_back({values + across, around_.weight(across - around_.reach, down - around_.reach)});
            }
        }
    }

    const averaged_raster& raster_;
    const neighbourhood& around_;
    int_rect with_margin_;
    int_rect inside_;
    std::vector<float> existing_;
    std::vector<float> divisors_;
    bool divisors_complete_ = false;  // they are those of a window that lacks no row
    std::vector<float> averages_;
    std::vector<filter_tap> taps_;
};

}  // namespace

void average_in_place(const averaged_raster& raster, const int_rect& area, const neighbourhood& around,
                      progress_reporter* progress) {
    const row_filter_layout layout{.area = area,
                                   .readable = raster.extents,
                                   .reach = around.reach,
                                   .margin = around.reach,
                                   .cell_cost = around.side()};
    filter_rows_in_place(
        layout, [&](const int_rect&) { return std::make_unique<averaging_filter>(raster, area, around); }, progress);
}

}  // namespace quorin
