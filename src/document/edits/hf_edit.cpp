/*
 * Saves the rectangle of elevations that an edit can touch, and copies it back for Undo.
 */
#include "document/edits/hf_edit.h"
#include "heightfield/grid/paste.h"

namespace mesaform {

void hf_edit::save_backing_store(doc_state& state, int budget_kb) {
    save_hf_backing_store(state, budget_kb, backing_store, backing_area, false);
}

void hf_edit::restore_backing_store(doc_state& state) {
    restore_hf_backing_store(state, backing_store, backing_area);
}

void save_hf_backing_store(const doc_state& state, int budget_kb, quorin::heightfield& store, quorin::int_rect& area,
                           bool keep_area) {
    if (!keep_area) area = state.hf.extents();
    // An empty overlap with the grid or the selection's bounds returns before the store is
    // allocated.
    for (const quorin::int_rect& limit : {state.hf.extents(), state.selection_bounds()}) {
        if (!area.intersected(limit).has_cells()) return;
        area = area.intersected(limit);
    }
    // With four-byte floats, 256 x 256 posts take 262144 bytes, which just fits a budget of 256
    // KB.
    if (area.cell_count() * sizeof(float) > budget_in_bytes(budget_kb)) return;

    store.allocate(area.width(), area.height());
    copy_rect_from(store, state.hf, area, {});
}

void restore_hf_backing_store(doc_state& state, const quorin::heightfield& store, const quorin::int_rect& area) {
    // The store starts at its own origin, so the area's corner says where it goes back.
    copy_rect_from(state.hf, store, store.extents(), {area.left, area.top});
}

}  // namespace mesaform
