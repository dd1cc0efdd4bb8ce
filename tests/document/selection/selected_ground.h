// A small heightfield with its selection.
#pragma once

#include "document/selection/hf_selection.h"
#include "support/grids.h"

namespace test {

struct selected_ground {
    explicit selected_ground(const rows& posts) : ground(posts) { selection.reset_to_heightfield(); }
    selected_ground(int width, int breadth, const elevation_function& elevation) : ground(width, breadth, elevation) {
        selection.reset_to_heightfield();
    }

    void select(const quorin::int_rect& area) {
        selection.select_shape(area);
        selection.update_selection();
    }

    rows piece() const { return rows_of(selection.linked_heightfield()); }

    grid ground;
    // Members are initialized in the order of their declaration, so the ground must stay above the
    // selection that is built from it. The constructors reset the selection only once both exist.
    mesaform::hf_selection selection{ground};
};

}  // namespace test
