/*
 * Both edits copy before they remove anything, so that the clipboard gets the selection as it
 * still was. The copied_ flag in each edit makes later calls of perform skip the copy and only
 * remove. For the heightfield there are two ways to remove: a floating piece is ended, while a
 * selection in the grid is filled.
 */
#include "formats/clipboard/cut_edits.h"

#include "edits/macros/macro_keywords.h"
#include "formats/clipboard/clipboard_copy.h"
#include "foundation/text/format_text.h"
#include "heightfield/grid/paste.h"
#include "settings/user_elevs.h"

namespace mesaform {

cut_hf_edit::cut_hf_edit(float fill_elevation)
    : hf_edit({"Cut Heightfield", "Cut heightfield selection"}, {.changes_selection = true}),
      fill_elevation_(fill_elevation) {}

void cut_hf_edit::perform(doc_state& state) {
    if (!std::exchange(copied_, true)) copy_hf_to_clipboard(state);
    if (state.has_floating_selection()) {
        // Chosen on each call, because only the state passed in tells whether the selection
        // floats.
        title = "Cut Floating Selection";
        description = "Cut floating heightfield selection";
        state.selection.end_floating(true);
        return;
    }
    title = "Cut Heightfield";
    description = "Cut heightfield selection";
    // The fill below names the whole grid, so this scope has to stay alive until it returns for
    // the selection to confine it.
    const selection_link_scope linked(state);
    quorin::fill(state.hf, quorin::whole_grid, fill_elevation_);
}

void cut_hf_edit::read_macro_args(quorin::script_args& /*args*/, doc_state& /*state*/) {
    fill_elevation_ = static_cast<float>(user_elevations().elevation(user_elev::secondary));
}

void cut_hf_edit::save_backing_store(doc_state& state, int budget_kb) {
    if (state.has_floating_selection()) return;
    hf_edit::save_backing_store(state, budget_kb);
}

void cut_markers_edit::perform(doc_state& state) {
    if (!std::exchange(copied_, true)) copy_markers_to_clipboard(state);
    int deleted = 0;
    for (quorin::marker* each = state.markers.first(); each;) {
        if (each->is_selected()) {
            // remove hands back the following marker, as the removed one can no longer be asked
            // for its successor.
            each = state.markers.remove(*each);
            ++deleted;
        } else {
            each = state.markers.next(*each);
        }
    }
    title = description = quorin::format_text("Cut Marker%s", deleted > 0 ? "s" : "");
}

void add_cut_macro_keywords() {
    add_macro_keywords({
        {"cut_selected_hf", maker_of<cut_hf_edit>(0.0f)},  // its reader takes the fill
        {"cut_selected_markers", maker_of<cut_markers_edit>()},
    });
}

}  // namespace mesaform
