// Lifting the selected ground into a floating piece, and merging that back into the heightfield.
#pragma once

#include "document/edits/sel_edit.h"
#include "heightfield/merge_function.h"

namespace mesaform {

// What becomes of the ground left behind is up to the state's float_options.
class float_selection_edit : public doc_edit {
public:
    float_selection_edit() : doc_edit({"Float Selection"}, {.changes_selection = true}) {}
    explicit float_selection_edit(const doc_state& state) : float_selection_edit() { capture(state); }

    void read_macro_args(quorin::script_args&, doc_state& state) override { capture(state); }
    void perform(doc_state& state) override;

    // Putting the piece down again would not restore partly selected posts that were flattened.
    bool has_backing_store() const override { return !flags.changes_heightfield; }
    void restore_backing_store(doc_state& state) override { state.selection.end_floating(false); }

private:
    void capture(const doc_state& state);

    float secondary_elev_ = 0;
    float water_level_ = 0;
};

class defloat_selection_edit : public doc_edit {
public:
    explicit defloat_selection_edit(quorin::merge_mode style = quorin::merge_mode::replace);

    void set_style(quorin::merge_mode style);

    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    void perform(doc_state& state) override { state.selection.defloat_into(style_); }

    void save_backing_store(doc_state& state, int budget_kb) override;
    bool has_backing_store() const override { return saved_selection_.has_saved(); }
    void restore_backing_store(doc_state& state) override;
    std::size_t memory_used() const override;

private:
    quorin::merge_mode style_;
    selection_backing_store saved_selection_;
    quorin::heightfield saved_elevs_;  // empty when the piece lands beside the heightfield
    quorin::int_rect landing_area_;
};

}  // namespace mesaform
