/*
 * Deletes whatever is current: the selected markers if the marker tool is active, otherwise the
 * floating piece, the selected ground or, with no selection, the whole heightfield. The elevation
 * edit first captures what it needs from the document, and chooses between its cases when
 * performed.
 */
#include "edits/selection/clear.h"

#include "document/doc.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_keywords.h"
#include "heightfield/grid/paste.h"
#include "ui/commands/command_table.h"

namespace mesaform {

// Must run before perform, through the constructor that takes a state or through read_macro_args;
// otherwise the fill elevation stays 0.
void clear_hf_edit::capture(const doc_state& state) {
    flags.changes_heightfield = !state.selection.is_floating();
    fill_elev_ = secondary_elevation_in(state);
}

void clear_hf_edit::perform(doc_state& state) {
    if (state.selection.is_floating()) {
        title = "Delete Floating Selection";
        description = "Delete floating heightfield selection";
        flags.changes_selection = true;
        state.selection.end_floating(true);
    } else {
        // Only the wording depends on this; the fill call is the same either way.
        const bool partly = state.selection.has_selection();
        title = partly ? "Delete Selection" : "Clear Heightfield";
        description = partly ? "Delete heightfield selection" : "Clear entire heightfield";
        fill(state.hf, state.selection_bounds(), fill_elev_);
    }
}

namespace {

void on_edit_clear(doc& document) {
    if (doc::marker_tool_active()) return document.perform_edit(std::make_unique<delete_markers_edit>());
    document.perform_edit(std::make_unique<clear_hf_edit>(document));
}

}  // namespace

void add_clear_commands(quorin::command_table& table) {
    table.add({{"edit.clear", "C&lear", "Delete", "Clear selected area or remove floating selection", on_edit_clear}});
    add_macro_keywords({
        {"delete_selected_hf", maker_of<clear_hf_edit>()},
        {"delete_selected_markers", maker_of<delete_markers_edit>()},
    });
}

}  // namespace mesaform
