/*
 * Saves the markers for Undo if they fit the budget.
 */
#include "document/edits/marker_edit.h"

namespace mesaform {

void marker_edit::save_backing_store(doc_state& state, int budget_kb) {
    // Cleared first, so a refused or failed copy does not count as saved.
    has_saved_ = false;
    if (state.markers.memory_used() > budget_in_bytes(budget_kb)) return;
    saved_markers_.assign(state.markers);
    has_saved_ = true;
}

}  // namespace mesaform
