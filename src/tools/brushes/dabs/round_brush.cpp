/*
 * Builds round brush masks and hands out cached ones by diameter and style. The list owns the
 * masks, while the slot table only points at them, so the two have to change together.
 */
#include "tools/brushes/dabs/round_brush.h"

#include <memory>
#include <utility>

namespace mesaform {

round_brush::round_brush(int diameter, brush_falloff style) : style_(style) {
    set_size(diameter);
    build_round_footprint(style);
}

const round_brush& round_brush_cache::lookup(int diameter, brush_falloff style) {
    round_brush*& slot = slot_for(diameter, style);
    // Appending can push older masks out of the list, which is why a reference from an earlier
    // lookup may no longer hold.
    if (!slot) slot = static_cast<round_brush*>(append(std::make_unique<round_brush>(diameter, style)));
    return *slot;
}

void round_brush_cache::on_remove(CPointerListObject* node) {
    const auto& mask = static_cast<const round_brush&>(*node);
    // Empties the slot, so that the next lookup builds the mask anew instead of following a
    // dangling pointer.
    slot_for(mask.diameter(), mask.style()) = nullptr;
}

round_brush*& round_brush_cache::slot_for(int diameter, brush_falloff style) {
    // Diameter 1 is at index 0, and at() throws for a diameter outside the table.
    return slots_.at(static_cast<std::size_t>(style)).at(diameter - 1);
}

round_brush_cache& round_brushes() {
    static round_brush_cache cache;
    return cache;
}

}  // namespace mesaform
