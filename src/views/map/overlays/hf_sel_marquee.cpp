/*
 * Outlines the selection mask in the pane with moving dashes, and blends a floating piece over the
 * ground. recompute() turns the mask into edge pixels in three matching forms: a mask as large as
 * the pane, the box around the marks, and the x positions in each row. draw() only reads those, so
 * recompute() has to run first once the selection or the view has changed. draw_floating_piece()
 * reads the selection directly and needs none of them.
 */
#include "views/map/overlays/hf_sel_marquee.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/selection/hf_selection.h"
#include "foundation/drawing/dib.h"
#include "foundation/system/strips.h"
#include "heightfield/surface/sampling.h"
#include "views/map/map_geometry.h"
#include "views/shading/visualization.h"

namespace mesaform {
namespace {

using quorin::int_rect;
using quorin::packed_color;
using quorin::pixel_rect;

constexpr std::uint8_t edge = 255;
constexpr std::uint16_t well_selected = 32767;
constexpr packed_color floating_dash = packed_color::grey(192);
constexpr int piece_pixel_cost = 20;

// Follows the runs of selected pixels along one row or column. The edges are a run's first pixel and, unless the run
// is too short for two lines to be told apart, the one after its last.
class run_follower {
public:
    // Wants the pixels of the row or column in order, and one more call with false to close a run
    // that reaches the end. A run at pixels 4 to 6 has edges at 4 and 7; one at 4 and 5 has only
    // the edge at 4, as its length of 2 is below 3.
    bool is_edge(bool selected) {
        const int before = length_;
        length_ = selected ? length_ + 1 : 0;
        return selected ? before == 0 : before >= shortest_closed_run;
    }

private:
    static constexpr int shortest_closed_run = 3;

    int length_ = 0;
};

packed_color blended(packed_color below, const quorin::_RGBcolor& above, float weight) {
    const auto mix = [weight](std::uint8_t from, float level) {
        return static_cast<std::uint8_t>(quorin::to_int(from + weight * (level * 255 - from)));
    };
    return {mix(below.red, above.r), mix(below.green, above.g), mix(below.blue, above.b)};
}

}  // namespace

int_rect hf_sel_marquee::cells_under_mask() const {
    const quorin::int_point origin = selection_.is_floating() ? selection_.float_offset() : quorin::int_point{};
    return selection_.extents().translated(origin.x, origin.y);
}

void hf_sel_marquee::recompute(const map_geometry& map) {
    if (!needs_recompute_) return;
    // Emptied before the early return, so that draw() plots nothing without a pane or a valid
    // selection. The flag then stays set, and the next call tries again.
    bounds_ = {};
    if (map.pane_bounds().is_empty() || !selection_.is_valid()) return;

    edges_.allocate(map.pane_size().width, map.pane_size().height);
    rows_.reset(map.pane_size().height);
    find_edges(map);
    list_edges();
    needs_recompute_ = false;
}

// Rows and columns are followed in the same pass, so that the mask is read in the order in which it lies.
void hf_sel_marquee::find_edges(const map_geometry& map) {
    const shown_heixels columns = map.columns_in(map.pane_bounds(), cells_under_mask());
    const shown_heixels rows = map.rows_in(map.pane_bounds(), cells_under_mask());
    if (columns.count() == 0 || rows.count() == 0) return;

    // A run that comes in from outside the pane does not begin at its border.
    const auto goes_on = [this](int column, int row) {
        // At -1 the run really begins with the mask's first heixel, so the border pixel is an edge
        // after all, and nothing is read from outside the mask.
        return column >= 0 && row >= 0 && selection_.get_value(column, row) >= well_selected;
    };

    // The column followers live through all the rows, whereas each row starts a fresh one.
    std::vector<run_follower> down(columns.count());
    for (int y = rows.first_pixel; y < rows.end_pixel(); ++y) {
        const int row = rows.at_pixel(y);
        const auto values = selection_.row(row);
        run_follower across;
        for (int index = 0; index < columns.count(); ++index) {
            const int x = columns.first_pixel + index;
            const int column = columns.heixels[index];
            const bool selected = values[column] != 0;
            // is_edge() has to come first in these conditions: it also counts the pixel, and a
            // short circuit before it would drop one from the run.
            if (across.is_edge(selected) && !(x == 0 && goes_on(column - 1, row))) mark(x, y);
            if (down[index].is_edge(selected) && !(y == 0 && goes_on(column, row - 1))) mark(x, y);
        }
        // The closing edge lies one pixel past the shown columns, and that pixel exists only if
        // they end short of the pane's right side.
        if (across.is_edge(false) && columns.end_pixel() < edges_.width()) mark(columns.end_pixel(), y);
    }

    if (rows.end_pixel() == edges_.height()) return;
    for (int index = 0; index < columns.count(); ++index) {
        if (down[index].is_edge(false)) mark(columns.first_pixel + index, rows.end_pixel());
    }
}

void hf_sel_marquee::mark(int x, int y) {
    edges_.set_value(x, y, edge);
    bounds_ = bounds_.united(pixel_rect::at(x, y, 1, 1));
}

void hf_sel_marquee::list_edges() {
    for (int y = bounds_.top; y < bounds_.bottom; ++y) {
        int count = 0;
        for (int x = bounds_.left; x < bounds_.right; ++x) {
            if (edges_.get_value(x, y) == edge) rows_.set_position(y, count++, x);
        }
        // The count may exceed what a record can hold, which tells draw() to look for the rest in
        // the mask.
        rows_.set_count(y, count);
    }
}

void hf_sel_marquee::draw(quorin::dib& target, const pixel_rect& area) const {
    const packed_color dash = selection_.is_floating() ? floating_dash : packed_color::white();
    const pixel_rect part = bounds_.intersected(area);
    const auto plot = [&](int x, int y) {
        // With a phase of 0, sums x + y of 0 to 3 are lit and 4 to 7 are black. The next phase is
        // 7, which lights 1 to 4, so the dashes move right and down.
        const bool lit = (x + y + phase_) % dash_period < dash_period / 2;
        if (part.contains(x, y)) target.set_pixel24(x, y, lit ? dash : packed_color::black());
    };

    for (int y = part.top; y < part.bottom; ++y) {
        const auto& [count, positions] = rows_.record(y);
        for (int index = 0; index < std::min(count, quorin::span_table::max_positions); ++index) {
            plot(positions[index], y);
        }
        if (count <= quorin::span_table::max_positions) continue;
        // Positions were stored from left to right, so the edges missing from the list lie after
        // the last one stored.
        for (int x = std::max(positions.back() + 1, part.left); x < part.right; ++x) {
            if (edges_.get_value(x, y) == edge) plot(x, y);
        }
    }
}

void hf_sel_marquee::draw_floating_piece(quorin::dib& target, const pixel_rect& area, const map_geometry& map,
                                         quorin::float_range ground_range, hf_visualization& colors,
                                         bool shaded) const {
    const int_rect under_mask = cells_under_mask();
    const int_rect on_ground = under_mask.intersected(int_rect::of_size(map.grid_size()));
    const shown_heixels columns = map.columns_in(area, on_ground);
    const shown_heixels rows = map.rows_in(area, on_ground);
    if (columns.count() == 0 || rows.count() == 0) return;

    const quorin::heightfield& piece = selection_.linked_heightfield();
    quorin::float_range range = ground_range;
    if (selection_.floats_over_other()) range.include(piece.range());
    const auto bands = colors.color_table();
    const int last_band = static_cast<int>(bands.size()) - 1;
    // A flat range divides by 1 instead of 0. With 256 bands and heights from 100 to 355 the scale
    // is 1, so a height of 150 falls in band 50.
    const float band_scale = static_cast<float>(last_band) / (range.max > range.min ? range.max - range.min : 1);

    // The mask cells cut off at the grid's left and top. A piece at column -3 is drawn from grid
    // column 0, which takes mask column 3.
    const quorin::int_point overhang = on_ground.top_left() - under_mask.top_left();
    const auto draw_row = [&](int y) {
        for (int x = columns.first_pixel; x < columns.end_pixel(); ++x) {
            const quorin::int_point cell = quorin::int_point{columns.at_pixel(x), rows.at_pixel(y)} + overhang;
            const float weight = selection_.get(cell.x, cell.y);
            if (weight == 0) continue;

            const quorin::int_point post = cell + selection_.source_position();
            const int band = quorin::to_int((piece.elevation(post.x, post.y) - range.min) * band_scale);
            quorin::_RGBcolor color = bands[std::clamp(band, 0, last_band)];
            if (shaded) color *= gradient_at(piece, post.x, post.y);
            target.set_pixel24(x, y, blended(target.get_pixel24(x, y), color, weight));
        }
    };
    // This rectangle takes its last pixels, not the ones after them, hence the - 1.
    const int_rect pixels{columns.first_pixel, rows.first_pixel, columns.end_pixel() - 1, rows.end_pixel() - 1};
    quorin::for_each_row(pixels, nullptr, draw_row, piece_pixel_cost);
}

}  // namespace mesaform
