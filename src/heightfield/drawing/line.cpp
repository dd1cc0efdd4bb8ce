// Drawing lines into a heightfield.
#include "heightfield/drawing/line.h"

#include <algorithm>

#include "foundation/numbers/to_int.h"
#include "foundation/raster/linewalker.h"
#include "foundation/raster/quad_rasterizer.h"
#include "heightfield/drawing/shape_params.h"
#include "heightfield/drawing/widened.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"

namespace quorin {
namespace {

// At a fraction of 1 the sum could miss `to` through rounding: from 100,000,000 to 1 it would give
// 0 in floats.
float part_way(float from, float to, float fraction) {
    return fraction == 1 ? to : from + (to - from) * fraction;
}

// Feeds every post of the line through plot, with a coverage from the rasterizer or a plain 1 from
// the line walk.
class CLineDrawer final : public quad_rasterizer {
public:
    CLineDrawer(heightfield& grid, const hf_line_params& line, const int_rect& area)
        : quad_rasterizer(area),
          grid_(grid),
          line_(line),
          merger_(mesaform::get_elevation_merge_function(line.merge)),
          selection_(grid.active_selection()) {}

    void draw() {
        if (line_.anti_alias || line_.start_width != 1) {
            return rasterize(line_.start.x, line_.start.y, line_.end.x, line_.end.y, line_.start_width);
        }
        // The walk takes the whole line, which may run far outside the area, so each post is
        // tested before it is plotted.
        walk_line(line_.start, line_.end, [this](int x, int z) {
            if (clip().contains(x, z)) plot(x, z, 1);
        });
    }

private:
    // The coverage scales what the merge changes, so that adding 10 to a half-covered post adds 5.
    void plot(int x, int z, float coverage) override {
        // Without anti-aliasing a post is either in or out, and exactly half covered counts as in.
        if (!line_.anti_alias) coverage = coverage < 0.5f ? 0 : 1;
        const float weight = selection_ ? selection_->get(x, z) : 1;
        if (coverage == 0 || weight == 0) return;

        const float old = grid_.elevation(x, z);
        const float merged = merger_.merge(static_cast<float>(line_.start_elevation), old);
        // Coverage is applied first, then the selection. From 100 with a merged value of 110, half
        // coverage gives 105 and half selection then 102.5.
        grid_.set_elevation_clipped(x, z, part_way(old, part_way(old, merged, coverage), weight));
    }

    heightfield& grid_;
    // Only borrowed, like the grid, so both must outlive the drawer.
    const hf_line_params& line_;
    const mesaform::elevation_merge_function& merger_;
    // Null when nothing is selected, and every post then has the full weight.
    const mask_map16* selection_;
};

}  // namespace

// Allows the whole of the larger width on each side, which is more than the line needs: a width of
// 3 from column 10 to 20 reaches from 7 to 23.
int_rect hf_line_params::reach() const {
    return widened(int_rect::between(start, end), to_int(std::max(start_width, end_width)));
}

void draw_line(heightfield& grid, const hf_line_params& line) {
    if (const std::optional<int_rect> area = grid.work_rect(line.reach())) CLineDrawer(grid, line, *area).draw();
}

}  // namespace quorin
