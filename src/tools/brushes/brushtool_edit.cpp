/*
 * Turns recorded pointer events into dabs and manages what undoing a stroke needs. The live stroke
 * and perform() both go through for_each_dab, so a replay walks the same path as the user did. For
 * strokes that change elevations, save_backing_store must run before the first dab and end_stroke
 * after the last, when the store is trimmed to what was touched or given up.
 */
#include "tools/brushes/brushtool_edit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/edits/hf_edit.h"
#include "foundation/numbers/to_int.h"
#include "foundation/raster/linewalker.h"
#include "foundation/text/format_text.h"
#include "heightfield/grid/paste.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::int_rect;

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, so the spacing of heixels
// stays even across the heightfield's edge.
int round_half_up(float position) {
    // Near the scene's horizon the pointer is any distance away, and a continuous stroke would walk all of it.
    constexpr int farthest = 100'000;
    return std::clamp(quorin::to_int(std::floor(position + 0.5)), -farthest, farthest);
}

// The diameter and the flags stay those of `from`.
MSF_DEVICE_STATE part_way(MSF_DEVICE_STATE from, const MSF_DEVICE_STATE& to, float t) {
    // Linear: a quarter of the way from pressure 0.2 to 0.6 gives 0.3.
    from.pressure += (to.pressure - from.pressure) * t;
    for (std::size_t axis = 0; axis < std::size(from.tilt); ++axis) {
        from.tilt[axis] += (to.tilt[axis] - from.tilt[axis]) * t;
    }
    return from;
}

}  // namespace

int_point centre_of(const recorded_event& dab) {
    return {round_half_up(dab.grid_x), round_half_up(dab.grid_z)};
}

// A plug-in's edit is offered its settings events too, which are no part of the path.
void brushtool_edit::add_event(const tool_event& event) {
    if (event.code == MSF_TOOL_LEFT_DRAG || event.code == MSF_TOOL_RIGHT_DRAG) record_event(event);
}

bool brushtool_edit::record_event(const tool_event& event) {
    if (!tool_edit::record_event(event)) return false;
    const int_point centre = centre_of(events_.back());
    // Uses the full size whatever the pressure: at 10 px it reaches 6 heixels to each side of the
    // centre. The union is a bounding rectangle, so it also covers the dabs on the line between
    // two events.
    dirty_rect = dirty_rect.united(int_rect::between(centre, centre).inflated(size_px / 2 + 1));
    return true;
}

void brushtool_edit::end_stroke() {
    events_.shrink_to_fit();
    // Appends to the description, so it must run once per stroke.
    description += quorin::format_text(" (%d points)", static_cast<int>(events_.size()));
}

void brushtool_edit::for_each_dab(std::size_t index, const dab_visitor& visit) const {
    const recorded_event& event = events_[index];
    if (!continuous || index == 0) return visit(event);

    const recorded_event& before = events_[index - 1];
    // If line_step_count gives 5, steps is 4 and t runs through 0.25, 0.5, 0.75 and 1, so the last
    // dab has the event's own pressure and tilt. The division is reached only after the first
    // step.
    const auto steps = static_cast<float>(quorin::line_step_count(centre_of(before), centre_of(event)) - 1);
    int step = 0;
    quorin::walk_line(centre_of(before), centre_of(event), [&](int x, int z) {
        if (step > 0) {  // the start has had its dab
            const float t = static_cast<float>(step) / steps;
            visit({static_cast<float>(x), static_cast<float>(z), part_way(before.device, event.device, t)});
        }
        ++step;
    });
}

void brushtool_edit::perform(doc_state& state) {
    begin_pass(state);
    for (std::size_t index = 0; index < events_.size(); ++index) {
        for_each_dab(index, [&](const recorded_event& dab) { apply_dab(state, dab); });
    }
}

const round_brush& brushtool_edit::mask_for(const MSF_DEVICE_STATE& device) const {
    // With a minimum of 4 and a size of 20, a shaped pressure of 0.5 gives 12. The clamp keeps the
    // result within the diameters that the cache accepts.
    const double diameter = min_size_px + (static_cast<double>(size_px) - min_size_px) * device.shaped_pressure;
    return round_brushes().lookup(std::clamp(quorin::to_int(diameter + 0.5), 1, size_px), brush_style);
}

int_rect brushtool_edit::square_to_save(int budget_kb, std::size_t bytes_per_heixel) const {
    constexpr int max_half_side = 256;
    const int half_side = quorin::to_int(std::sqrt(budget_in_bytes(budget_kb) / bytes_per_heixel));
    const int_point centre{(dirty_rect.left + dirty_rect.right) / 2, (dirty_rect.top + dirty_rect.bottom) / 2};
    // The cap limits the square to 2 * 256 + 1 = 513 heixels a side, however large the budget is.
    return int_rect::between(centre, centre).inflated(std::min(half_side, max_half_side));
}

// The one brush-limit mask may have been used up by the stroke before, or made for another state.
void brushtool_hf_edit::begin_pass(doc_state& state) {
    state.update_brush_limit_mask();
}

void brushtool_hf_edit::save_backing_store(doc_state& state, int budget_kb) {
    // The same bounds that clip_dab applies, kept from the press so that end_stroke can tell which
    // part of dirty_rect could really change.
    paintable_ = state.hf.extents().intersected(state.selection_bounds());
    backing_area_ = square_to_save(budget_kb, sizeof(float));
    auto store = std::make_unique<quorin::heightfield>();
    save_hf_backing_store(state, budget_kb, *store, backing_area_, true);
    // A store that was left without elevations is not kept, and has_backing_store() then answers
    // false.
    if (store->has_elevations()) backing_store_ = std::move(store);
}

void brushtool_hf_edit::end_stroke() {
    brushtool_edit::end_stroke();
    if (!backing_store_) return;

    const int_rect touched = paintable_.intersected(dirty_rect);
    if (!touched.has_cells()) {
        // The whole stroke lay outside the paintable part and changed nothing, so the tool will
        // not hand it to the document.
        keep = false;
    } else if (backing_area_.contains(touched)) {
        auto trimmed = std::make_unique<quorin::heightfield>(touched.width(), touched.height());
        // The store counts from its own corner: with backing_area_.left at 100, a touched area
        // that starts at column 130 is read from column 30.
        copy_rect_from(*trimmed, *backing_store_, touched.translated(-backing_area_.left, -backing_area_.top), {});
        backing_store_ = std::move(trimmed);
        backing_area_ = touched;
    } else {
        // The stroke went beyond the saved square, so the store lacks some of the old elevations
        // and cannot restore them all.
        backing_store_.reset();
    }
}

void brushtool_hf_edit::restore_backing_store(doc_state& state) {
    // Needs has_backing_store() to be true, as the pointer is dereferenced unchecked.
    restore_hf_backing_store(state, *backing_store_, backing_area_);
}

std::size_t brushtool_hf_edit::memory_used() const {
    return brushtool_edit::memory_used() + (backing_store_ ? heap_memory_of(*backing_store_) : 0);
}

}  // namespace mesaform
