/*
 * Chooses the part of a heightfield to draw and how coarsely to sample it. The rectangle is
 * clipped and narrowed first and only then widened to slab corners on its left and top.
 */
#include "views/scene/geometry/sampling.h"

#include <algorithm>
#include <cstdint>

#include "heightfield/grid/slab_ranges.h"
#include "settings/styles/view_aspects.h"

namespace mesaform {

using quorin::int_rect;

namespace {

constexpr int slab_side = quorin::slab_ranges::slab_side;

// Cuts low..high down to the stretch around `centre`, which is first shifted inside it.
void narrow(int& low, int& high, int centre, std::int64_t half) {
    // With 0..1000, centre 950 and half 100, the start is held at 800 and gives 800..1000. A
    // stretch wider than the range starts below low and leaves both ends as they were.
    const std::int64_t start = std::min(std::max<std::int64_t>(centre - half, low), high - 2 * half);
    high = static_cast<int>(start + 2 * half);
    low = static_cast<int>(std::max<std::int64_t>(start, low));
}

}  // namespace

std::vector<sample_run> cover_with_runs(int first, int last, int step) {
    std::vector<sample_run> runs;
    // From 0 to 10 by 4 gives 0, 4, 8 and then 8, 10 by 2. An empty stretch gives no runs.
    for (step = std::max(step, 1); first < last; step = std::max(step / 2, 1)) {
        const sample_run run{first, step, (last - first) / step + 1};
        if (run.count > 1) runs.push_back(run);
        first = run.last();
    }
    return runs;
}

int steps_by_distance(int step, float distance) {
    step = std::clamp(step, 1, slab_side);
    // At three slab sides a step of 1 becomes 4. The negated test sends a NaN distance to the
    // coarsest step.
    for (float reach = slab_side; !(distance < reach) && step < slab_side; reach *= 2) step *= 2;
    return std::min(step, slab_side);
}

int_rect draw_rect(const hf_view_aspects& aspects, const int_rect& extents, quorin::int_point focus) {
    int_rect area = aspects.render_rect.is_non_empty() ? aspects.render_rect.intersected(extents) : extents;
    if (aspects.subsect && area.has_cells()) {
        narrow(area.left, area.right, focus.x, aspects.subsectdiam / 2);
        narrow(area.top, area.bottom, focus.y, aspects.subsectdiam / 2);
    }
    if (!area.is_non_empty()) return int_rect::none();

    area.left -= area.left % slab_side;
    area.top -= area.top % slab_side;
    return area;
}

}  // namespace mesaform
