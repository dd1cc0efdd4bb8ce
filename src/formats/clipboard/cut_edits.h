// Cut: Copy, and then the heightfield's selection filled with the secondary elevation, or the selected markers
// deleted. The clipboard is written when the edit is first done, never again when the journal replays it.
#pragma once

#include "document/edits/hf_edit.h"
#include "document/edits/marker_edit.h"

namespace mesaform {

class cut_hf_edit : public hf_edit {
public:
    explicit cut_hf_edit(float fill_elevation);

    void perform(doc_state& state) override;
    // Takes no arguments: the fill is the secondary elevation again.
    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    // A floating piece is not kept by the elevations' store, so none is saved while the selection floats.
    void save_backing_store(doc_state& state, int budget_kb) override;

private:
    float fill_elevation_;
    bool copied_ = false;
};

class cut_markers_edit : public marker_edit {
public:
    cut_markers_edit() : marker_edit({"Cut Markers", "Cut Markers"}) {}

    void perform(doc_state& state) override;
    // Takes no arguments: the selected markers are cut.
    void read_macro_args(quorin::script_args& /*args*/, doc_state& /*state*/) override {}

private:
    bool copied_ = false;
};

// "cut_selected_hf" and "cut_selected_markers".
void add_cut_macro_keywords();

}  // namespace mesaform
