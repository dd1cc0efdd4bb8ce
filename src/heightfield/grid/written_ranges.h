// The slab ranges of an area, found while its rows are written: each row is scanned just after it is stored, while it
// is still in the cache, so that bringing the range up to date needs no pass over the grid of its own.
//
//     written_ranges found(grid, area);
//     ...              // on any threads: store row z of the area, then found.row_written(z)
//     found.finish();  // does what grid.update_range_quietly(area) would
#pragma once

#include <vector>

#include "heightfield/heightfield.h"

namespace quorin {

class written_ranges {
public:
    // `area` must lie inside the grid. Takes its memory here, before anything is written.
    written_ranges(heightfield& grid, const int_rect& area);

    // Row `row` of the area holds its final values. Each row once; different rows may come on different threads.
    void row_written(int row);

    // Once every row of the area has been written: the slabs that the area touches, the range, and the normals are as
    // after grid.update_range_quietly(area), to the bit.
    void finish();

private:
    float_range* row_ranges(int row) { return &found_[static_cast<std::size_t>(row - area_.top) * slabs_.width()]; }

    heightfield& grid_;
    int_rect area_;
    int_rect slabs_;                  // those that the area touches, counted in slabs
    std::vector<float_range> found_;  // for each row of the area, one range for each slab across
};

}  // namespace quorin
