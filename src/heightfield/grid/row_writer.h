// The one way in which an operation writes rows of results into a heightfield: through the selection's weights, the
// work area and the limits, as far as its rules ask. Several threads may write different posts through one writer.
//
//     if (const auto area = grid.work_rect(wanted)) {
//         row_writer(grid).transform(*area, progress, [=](float old) { return 2 * level - old; });
//     }
//
// The range is not widened; an operation that promises that follows with grid.extend_range_over(*area).
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "heightfield/heightfield.h"

namespace quorin {

// Under a selection a post becomes old + (value - old) * weight, and at full weight exactly the value.
enum class weighting {
    ignored,         // the selection plays no part
    every_post,      // a post of weight 0 keeps its elevation, but is clamped like the others
    selected_posts,  // a post of weight 0 is not touched
};

enum class clamping { none, limits, edit_limits };

struct write_rules {
    weighting selection = weighting::every_post;
    clamping clamp = clamping::limits;
    bool inside_work_area = false;
};

class row_writer {
public:
    // Fills `results` with the new values of a row, from the left edge of the area on.
    using row_function = std::function<void(int row, std::span<float> results)>;

    explicit row_writer(heightfield& grid, write_rules rules = {});

    // The posts that can be written at all. Values for any others are dropped.
    const int_rect& writable() const { return writable_; }

    // `values` go to the posts of `row` from column `left` on. They must not lie in that same row of the grid.
    void write(int row, int left, std::span<const float> values) const;

    // Computes and writes every row of `area`, on all cores: `compute` must not read other rows of this grid.
    // `cell_cost` is as for for_each_row.
    void write_rows(const int_rect& area, progress_reporter* progress, const row_function& compute,
                    int cell_cost = 1) const;

    // The same where a post's new value depends on nothing but its old one. `area` must lie inside the grid.
    template <typename Function>
    void transform(const int_rect& area, progress_reporter* progress, Function new_value) const {
        write_rows(area, progress, [&](int row, std::span<float> results) {
            const std::span<const float> old = grid_.row(row, area);
            const Function function = new_value;  // a local, so that its captures stay in registers
            for (std::size_t i = 0; i < results.size(); ++i) results[i] = function(old[i]);
        });
    }

private:
    heightfield& grid_;
    const mask_map16* selection_;  // null when nothing is weighted
    bool skips_unselected_;
    float_range limits_;
    int_rect writable_;
};

}  // namespace quorin
