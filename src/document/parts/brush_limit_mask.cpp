/*
 * Sizes, fills and places the one mask for a stroke, and shrinks it to a single sample when the
 * limit is lifted.
 */
#include "document/parts/brush_limit_mask.h"

namespace mesaform {

brush_limit_mask& brush_limit_mask::instance() {
    static brush_limit_mask mask;
    return mask;
}

void brush_limit_mask::set_brush_limit_rect(const quorin::int_rect& area) {
    // A mask that already has the right size is only refilled.
    if (!is_valid() || width() != area.width() || height() != area.height()) allocate(area.width(), area.height());
    fill(1);
    origin_x = area.left;
    origin_z = area.top;
}

void brush_limit_mask::clear_brush_limit() {
    allocate(1, 1);
    origin_x = no_limit;
}

}  // namespace mesaform
