/*
 * Keeps a copy of the heightfield and its coordinate system for edits that replace either, and
 * puts both back on Undo, which also resets the selection to the restored grid.
 */
#include "document/edits/whole_hf_edit.h"

namespace mesaform {
namespace {

constexpr edit_flags whole_hf_traits{
    .replaces_heightfield = true, .changes_heightfield = true, .changes_selection = true, .shows_progress = true};

}  // namespace

whole_hf_edit::whole_hf_edit(action_texts texts, edit_flags traits)
    : doc_edit(std::move(texts), traits | whole_hf_traits) {}

void whole_hf_edit::save_backing_store(doc_state& state, int budget_kb) {
    if (!state.selection.has_selection() && !state.selection.is_floating()) save_whole_heightfield(state, budget_kb);
}

void whole_hf_edit::save_whole_heightfield(const doc_state& state, int budget_kb) {
    if (state.hf.elevations().size_bytes() > budget_in_bytes(budget_kb)) return;
    // The clone comes first because has_backing_store() looks only at the elevations: once they
    // are there, restoring dereferences saved_coordsys without a check.
    saved_coordsys = state.coordsys()->clone();
    backing_store.assign(state.hf);
}

void whole_hf_edit::restore_backing_store(doc_state& state) {
    state.assign_heightfield(backing_store);
    state.set_coordsys(*saved_coordsys);
    state.selection.reset_to_heightfield();
}

std::size_t whole_hf_edit::memory_used() const {
    return sizeof *this + heap_memory_of(backing_store) + (saved_coordsys ? saved_coordsys->memory_size() : 0);
}

}  // namespace mesaform
