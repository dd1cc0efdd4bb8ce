// Flip: mirrors the selected area of the heightfield, or the piece that floats above it.
#include "heightfield/operations/flip.h"
#include "document/doc.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/floating/flip_floating_selection.h"
#include "foundation/text/script_args.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

// Mirrors the ground in one of two ways, depending on whether a piece of it is floating. The menu
// commands pass their direction to on_filter_flip, which performs flip_floating_selection_edit for
// a floating piece and flip_hf_edit for the heightfield itself. The macro keyword uses only
// flip_hf_edit, which gets its direction from read_macro_args before perform flips the area within
// the selection's bounds.
class flip_hf_edit : public doc_edit {
public:
    explicit flip_hf_edit(bool east_west = false)
        : doc_edit({"Flip Heightfield", "Flip heightfield", "Flipping"},
                   {.changes_heightfield = true, .shows_progress = true}),
          east_west_(east_west) {}

    // The value read here replaces the constructor's, so a macro's direction comes from its own
    // argument.
    void read_macro_args(quorin::script_args& args, doc_state&) override { east_west_ = args.find_arg("horz", false); }
    void perform(doc_state& state) override { flip(state.hf, east_west_, state.selection_bounds(), progress); }

private:
    bool east_west_;
};

void on_filter_flip(doc& document, bool east_west) {
    if (document.has_floating_selection()) {
        document.perform_edit(std::make_unique<flip_floating_selection_edit>(east_west));
    } else {
        document.perform_edit(std::make_unique<flip_hf_edit>(east_west));
    }
}

}  // namespace

void add_flip_commands(quorin::command_table& table) {
    table.add({
        {"filter.flip_horizontal", "&East-west", "", "Flip the selected area east-west (widthwise)",
         [](doc& document) { on_filter_flip(document, true); }},
        {"filter.flip_vertical", "&North-south", "", "Flip the selected area north-south (breadthwise)",
         [](doc& document) { on_filter_flip(document, false); }},
    });
    // Refused while a selection floats, because this edit works on state.hf and not on the
    // floating piece.
    add_macro_keywords({{"flip", maker_of<flip_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
