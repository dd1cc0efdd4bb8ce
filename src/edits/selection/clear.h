// Clear: flattens the selected ground or drops the floating piece; with the marker tool, deletes the selected markers.
#pragma once

#include "document/edits/hf_edit.h"
#include "document/edits/marker_edit.h"

namespace mesaform {

class clear_hf_edit : public hf_edit {
public:
    clear_hf_edit() : hf_edit({"Clear Selection", "Delete selection"}) {}
    explicit clear_hf_edit(const doc_state& state) : clear_hf_edit() { capture(state); }

    void read_macro_args(quorin::script_args&, doc_state& state) override { capture(state); }
    void perform(doc_state& state) override;

    // Saved elevations would not bring a floating piece back.
    void save_backing_store(doc_state& state, int budget_kb) override {
        if (!state.selection.is_floating()) hf_edit::save_backing_store(state, budget_kb);
    }

private:
    void capture(const doc_state& state);

    float fill_elev_ = 0;
};

class delete_markers_edit : public marker_edit {
public:
    delete_markers_edit() : marker_edit({"Delete Selected Markers", "Delete Selected Markers"}) {}

    void read_macro_args(quorin::script_args&, doc_state&) override {}
    void perform(doc_state& state) override { state.markers.remove_if(&quorin::marker::is_selected); }
};

}  // namespace mesaform
