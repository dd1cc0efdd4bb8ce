#include "edits/selection/move_selection.h"

#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

selection_move read_move(quorin::script_args& args, const doc_state& state) {
    if (args.find_arg("by", false)) return {read_ground_point_measure(args, state).to_pixel_offset_point(), true};
    return {get_ground_point_measure(args, "to", state).to_pixel_position_point(), false};
}

}  // namespace

move_floating_selection_edit::move_floating_selection_edit(selection_move move)
    : doc_edit({"Move Floating Selection"}, {.changes_selection = true}) {
    set_move(move);
}

void move_floating_selection_edit::set_move(selection_move move) {
    move_ = move;
    description = quorin::format_text("Move floating selection %s %d, %d", move.relative ? "by" : "to", move.amount.x,
                                      move.amount.y);
}

void move_floating_selection_edit::read_macro_args(quorin::script_args& args, doc_state& state) {
    set_move(read_move(args, state));
}

void move_floating_selection_edit::perform(doc_state& state) {
    if (!state.selection.is_floating()) throw quorin::general_error("selection must be floating");
    if (move_.relative) {
        state.selection.move_float_offset(move_.amount);
    } else {
        state.selection.set_float_offset(move_.amount);
    }
}

void selection_marquee_move_edit::read_macro_args(quorin::script_args& args, doc_state& state) {
    move_ = read_move(args, state);
}

void selection_marquee_move_edit::perform(doc_state& state) {
    if (move_.relative) {
        state.selection.shift(move_.amount.x, move_.amount.y);
    } else {
        state.selection.move_to(move_.amount.x, move_.amount.y);
    }
}

// Outside macros, these moves are made with the tools.
void add_move_selection_commands(quorin::command_table&) {
    add_macro_keywords({
        {"selection_move", maker_of<selection_marquee_move_edit>()},
        {"selection_move_floater", maker_of<move_floating_selection_edit>()},
    });
}

}  // namespace mesaform
