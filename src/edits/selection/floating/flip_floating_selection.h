// Mirrors the floating piece together with its mask, where it is.
#pragma once

#include "document/edits/sel_edit.h"

namespace mesaform {

class flip_floating_selection_edit : public sel_edit {
public:
    explicit flip_floating_selection_edit(bool east_west = false)
        : sel_edit({"Flip Floating Selection", "Flip floating selection"}), east_west_(east_west) {}

    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    void perform(doc_state& state) override;

private:
    bool east_west_;
};

}  // namespace mesaform
