/*
 * Packs a selection's mask into a store, with its placement and floating piece if it has them, and
 * unpacks it for Undo; a save that exceeds the budget stores nothing.
 */
#include "document/edits/sel_edit.h"

namespace mesaform {

void selection_backing_store::save(const hf_selection& selection, int budget_kb) {
    bounds_ = selection.selection_bounds();
    const std::size_t packed = mask_.packed_size(selection, bounds_);
    const std::size_t budget = budget_in_bytes(budget_kb);
    if (selection.is_floating() ? packed + bounds_.cell_count() * sizeof(float) > budget : packed >= budget) return;

    mask_size_ = selection.size();
    relative_defloat_ = selection.relative_defloat;
    if (selection.is_floating()) placement_ = selection.placement();
    if (selection.floats_over_other()) piece_.assign(selection.linked_heightfield());
    // Comes last because has_saved() asks only whether the mask is valid: if copying the piece
    // throws, nothing is left that passes for a complete store.
    mask_.compress(selection, bounds_);
}

void selection_backing_store::restore(hf_selection& selection) const {
    if (placement_) {
        selection.restore_floating(*placement_, mask_size_, piece_.has_elevations() ? &piece_ : nullptr);
    } else {
        selection.clear();
    }
    mask_.expand(selection, bounds_);
    selection.relative_defloat = relative_defloat_;
    selection.update_selection();
}

}  // namespace mesaform
