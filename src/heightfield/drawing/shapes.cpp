// Drawing rectangles and ellipses into a heightfield.
#include "heightfield/drawing/shapes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/drawing/shape_runs.h"
#include "heightfield/drawing/shape_params.h"
#include "heightfield/drawing/widened.h"
#include "heightfield/grid/row_writer.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

// Merges one elevation into the posts that it is given, as far as they lie in `area`.
class level_painter {
public:
    // The area is cut down to what the writer may write, so writer_ must be declared, and thus
    // built, before area_.
    level_painter(heightfield& grid, const int_rect& area, merge_mode merge)
        : grid_(grid),
          writer_(grid, {.inside_work_area = true}),
          area_(area.intersected(writer_.writable())),
          merger_(mesaform::get_elevation_merge_function(merge)) {}

    void paint(const int_rect& wanted, float level) {
        const int_rect block = wanted.intersected(area_);
        if (!block.has_cells()) return;
        for (int z = block.top; z <= block.bottom; ++z) {
            const std::span<const float> posts = grid_.row(z, block);
            // The buffer goes in holding the level and comes out of merge_row holding the merged
            // row.
            values_.assign(posts.size(), level);
            merger_.merge_row(values_, posts);
            writer_.write(z, block.left, values_);

            // The posts are a view into the grid, so after the write they show what was stored.
            // The range only grows here, even if the old extreme was painted over.
            float_range range = grid_.range();
            range.include(posts);
            grid_.extend_range(range);
        }
    }

    // A run ends before its right edge, while int_rect includes its own: a run from 5 to 8 paints
    // 5, 6 and 7.
    void paint(const pixel_runs& runs, float level) {
        for (const pixel_run& run : runs) paint(int_rect{run.left, run.y, run.right - 1, run.y}, level);
    }

    // All of the area but the hole, each post once.
    void paint_around(const int_rect& hole, float level) {
        // The strips below would not fit together around an empty hole.
        if (!hole.has_cells()) return paint(area_, level);
        // The strips above and below take the full width, those beside the hole only its rows.
        // None overlap, as a merge that adds would otherwise count twice. Strips outside the area
        // come out empty in paint.
        paint(int_rect{area_.left, area_.top, area_.right, hole.top - 1}, level);
        paint(int_rect{area_.left, hole.top, hole.left - 1, hole.bottom}, level);
        paint(int_rect{hole.right + 1, hole.top, area_.right, hole.bottom}, level);
        paint(int_rect{area_.left, hole.bottom + 1, area_.right, area_.bottom}, level);
    }

private:
    heightfield& grid_;
    row_writer writer_;
    int_rect area_;
    const mesaform::elevation_merge_function& merger_;
    std::vector<float> values_;
};

// A stroke is at least 1 wide here, and 0 stands for no stroke at all.
int pen_width(const hf_shape_params& shape) {
    return shape.stroke ? std::max(shape.stroke_width, 1) : 0;
}

}  // namespace

// Half the pen lies outside the bounds, and one more post is allowed for: a width of 5 gives a
// margin of 3.
int_rect hf_shape_params::reach() const {
    return widened(bounds, stroke ? std::int64_t{pen_width(*this)} / 2 + 1 : 0);
}

void draw_rect(heightfield& grid, const hf_shape_params& shape) {
    // An odd width puts the extra post inside. For columns 10 to 20 and a width of 5, the band
    // covers 8 to 12 and 18 to 22, which leaves 13 to 17 as the interior.
    const int outside = shape.stroke ? shape.stroke_width / 2 : 0;
    const std::optional<int_rect> area = grid.work_rect(widened(shape.bounds, outside));
    if (!area) return;

    level_painter painter(grid, *area, shape.merge);
    if (!shape.stroke) return painter.paint(*area, shape.fill_elevation);

    // The negative margin shrinks the bounds. If the band is wider than the shape, this has no
    // cells: the stroke then takes the whole area and the fill paints nothing.
    const int_rect interior = widened(shape.bounds, outside - shape.stroke_width);
    painter.paint_around(interior, shape.stroke_elevation);
    if (shape.fill) painter.paint(interior, shape.fill_elevation);
}

void draw_ellipse(heightfield& grid, const hf_shape_params& shape) {
    const std::optional<int_rect> area = grid.work_rect(shape.reach());
    if (!area) return;

    // A margin of 0 moves no ordinary edge, but still holds extreme ones back from overflowing.
    const pixel_rect box = pixel_rect::covering(widened(shape.bounds, 0));
    const ellipse_parts parts = ellipse_runs(box, pen_width(shape), pixel_rect::covering(*area));
    level_painter painter(grid, *area, shape.merge);
    // Outline and interior are painted separately, each with its own elevation; without `fill` the
    // interior stays as it was.
    painter.paint(parts.outline, shape.stroke_elevation);
    if (shape.fill) painter.paint(parts.interior, shape.fill_elevation);
}

}  // namespace quorin
