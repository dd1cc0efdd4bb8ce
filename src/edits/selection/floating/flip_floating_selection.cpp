/*
 * Flips the elevations of the floating piece and then its mask by the same direction, so that each
 * mask value stays with its post. The piece is detached before its heightfield is altered, and the
 * range of that heightfield is updated once its elevations have moved.
 */
#include "edits/selection/floating/flip_floating_selection.h"

#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/script_args.h"
#include "heightfield/operations/flip.h"
#include "ui/commands/command_table.h"

namespace mesaform {

void flip_floating_selection_edit::read_macro_args(quorin::script_args& args, doc_state&) {
    // Replaces the direction given to the constructor; without "horz" the flip is north-south.
    east_west_ = args.find_arg("horz", false);
    description = std::string("Flip floating selection ") + (east_west_ ? "east-west" : "north-south");
}

void flip_floating_selection_edit::perform(doc_state& state) {
    hf_selection& selection = state.selection;
    if (!selection.is_floating()) throw quorin::general_error("selection must be floating");
    selection.detach_floating_piece();
    flip(selection.linked_heightfield(), east_west_, quorin::whole_grid, progress);
    selection.linked_heightfield().update_range_quietly();
    selection.flip(east_west_, selection.extents());
}

// Its menu items are those of Flip.
void add_flip_floating_selection_commands(quorin::command_table&) {
    add_macro_keywords({{"selection_flip_floater", maker_of<flip_floating_selection_edit>()}});
}

}  // namespace mesaform
