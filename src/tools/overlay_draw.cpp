/*
 * Draws with white under exclusive or, which inverts the pixels beneath, so a second pass restores
 * them.
 */
#include "tools/overlay_draw.h"

#include "views/gdi_objects.h"
#include "views/map/map_pane.h"

namespace mesaform {

overlay_draw::overlay_draw(map_pane& pane) : current_device_context(pane.surface()) {
    set_style({GDI_objects::white_pen, GDI_objects::hollow_brush, quorin::raster_op::exclusive_or});
}

}  // namespace mesaform
