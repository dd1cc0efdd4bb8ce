// Select All, Select None and Invert. While the marker tool is current, their commands work on the markers.
#pragma once

#include "document/edits/marker_edit.h"
#include "document/edits/sel_edit.h"

namespace mesaform {

class select_all_hf_edit : public sel_edit {
public:
    select_all_hf_edit() : sel_edit({"Select All", "Select All of heightfield"}) {}

    void read_macro_args(quorin::script_args&, doc_state&) override {}
    void perform(doc_state& state) override;
};

class select_none_of_hf_edit : public sel_edit {
public:
    select_none_of_hf_edit() : sel_edit({"Select None", "Select none of heightfield"}) {}

    void read_macro_args(quorin::script_args&, doc_state&) override {}
    void perform(doc_state& state) override { state.selection.clear(); }
};

class select_all_markers_edit : public marker_edit {
public:
    explicit select_all_markers_edit(bool select);

    void read_macro_args(quorin::script_args&, doc_state&) override {}
    void perform(doc_state& state) override { state.markers.select_all(select_); }

private:
    bool select_;
};

}  // namespace mesaform
