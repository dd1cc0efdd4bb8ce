// Which heixels of a surface are drawn: the area, and the posts that stand for it at each level of detail.
#pragma once

#include <vector>

#include "foundation/geometry/int_rect.h"

namespace mesaform {

struct hf_view_aspects;

// Every so many posts of a row or a column.
struct sample_run {
    int first = 0;
    int step = 1;
    int count = 0;

    int at(int index) const { return first + index * step; }
    int last() const { return at(count - 1); }
    bool operator==(const sample_run&) const = default;
};

// Runs that reach from `first` exactly to `last`, each beginning where the one before ends. What the step leaves over
// is covered with half of it, and so on.
std::vector<sample_run> cover_with_runs(int first, int last, int step);

// The step doubles with each doubling of the distance beyond a slab's side, up to one step for the whole slab.
int steps_by_distance(int step, float distance);

// The heixels to draw, beginning at the corner of a slab; possibly none. A subsection lies around `focus`.
quorin::int_rect draw_rect(const hf_view_aspects& aspects, const quorin::int_rect& extents, quorin::int_point focus);

}  // namespace mesaform
