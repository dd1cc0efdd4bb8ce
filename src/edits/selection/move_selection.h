// The two ways of moving a selection: its floating piece with the elevations, or only its outline.
#pragma once

#include <optional>

#include "document/edits/sel_edit.h"

namespace mesaform {

struct selection_move {
    quorin::int_point amount;  // in posts
    bool relative = true;      // by that much; otherwise to there
};

class move_floating_selection_edit : public doc_edit {
public:
    explicit move_floating_selection_edit(selection_move move = {});

    // Also words the description, for a drag that has moved the piece itself and is added without being performed.
    void set_move(selection_move move);

    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    void perform(doc_state& state) override;

    void save_backing_store(doc_state& state, int) override { saved_position_ = state.selection.float_offset(); }
    bool has_backing_store() const override { return saved_position_.has_value(); }
    void restore_backing_store(doc_state& state) override { state.selection.set_float_offset(*saved_position_); }

private:
    selection_move move_;
    std::optional<quorin::int_point> saved_position_;
};

// What is moved past an edge of the heightfield is lost.
class selection_marquee_move_edit : public sel_edit {
public:
    explicit selection_marquee_move_edit(selection_move move = {})
        : sel_edit({"Move Selection Marquee", "Move Selection Marquee"}), move_(move) {}

    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    void perform(doc_state& state) override;

private:
    selection_move move_;
};

}  // namespace mesaform
