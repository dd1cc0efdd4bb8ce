/*
 * Copies a heightfield's range, size, limits and work area into records that the caller owns. They
 * are snapshots, to be filled again after the grid changes.
 */
#include "heightfield/plugin_records.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "foundation/plugin/raster_records.h"
#include "heightfield/heightfield.h"

namespace quorin {

void get_raster_record(const heightfield& grid, MSF_HF_INFO& record) {
    record.lowest = grid.range().min;
    record.highest = grid.range().max;
    record.width = grid.width();
    record.breadth = grid.breadth();
    record.bytes_per_post = sizeof(float);
    // Reads bytes_per_post back, so it must come after it. Rows are described without padding: 513
    // posts take 2052 bytes.
    record.row_stride = grid.width() * record.bytes_per_post;
    std::ranges::copy(std::initializer_list<std::int32_t>{4, 0, 1, 1}, record.post_format);
}

void get_limits_record(const heightfield& grid, MSF_HF_LIMITS& record) {
    record.elevmin = grid.elevmin();
    record.elevmax = grid.elevmax();
    record.eelevmin = grid.eelevmin();
    record.eelevmax = grid.eelevmax();
    record.cr_l = grid.work_area().left;
    record.cr_t = grid.work_area().top;
    record.cr_r = grid.work_area().right;
    record.cr_b = grid.work_area().bottom;
    record.has_work_area = grid.has_work_area();
}

int_size raster_size_callback(const heightfield& grid) {
    // A 1 x 300 grid reports 2 x 300, so this size must not be used to index posts.
    return {std::max(2, grid.width()), std::max(2, grid.breadth())};
}

}  // namespace quorin
