// Grow: spreads the selection as if the magic wand had been clicked on each post of its edge.
#include "document/edits/sel_edit.h"
#include "document/selection/auto_select.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/selection_rules.h"
#include "edits/selection/wand_settings.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

class grow_selection_edit : public sel_edit {
public:
    grow_selection_edit()
        : sel_edit({"Grow Selection", "Grow selection", "Growing selection"}, {.shows_progress = true}) {}

    void set_params(const elev_measure& tolerance, bool above, bool below) {
        // The tolerance is turned into a raw span here, so perform needs no elevation mapping. The
        // braces fill auto_select_params by position: tolerance, above, below.
        params_ = {static_cast<float>(tolerance.to_raw_span()), above, below};
        // With above set, below decides between the last two: true and true give "above and
        // below", true and false give "above".
        const char* sides = !above ? "below" : below ? "above and below" : "above";
        description = "Grow selection, tolerance = " + tolerance.text + ", search " + sides;
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        const elev_measure tolerance = get_elev_measure(args, "tolerance", state, "0 px");
        // Read in a statement of its own because C++ does not fix the order in which the arguments
        // of a call are evaluated. With both reads inside the call, "below" might be taken from
        // args before "above".
        const bool above = get_boolean(args, "above", true);
        set_params(tolerance, above, get_boolean(args, "below", true));
    }

    void perform(doc_state& state) override { state.selection.grow(params_, progress); }

private:
    auto_select_params params_;
};

// Has no dialog: the tolerance and the directions are those now set for the magic wand, with the
// tolerance bound to this document first. A macro gives its own values instead and does not depend
// on the wand.
void on_grow_selection(doc& document) {
    const wand_settings& wand = magic_wand_settings();
    auto edit = std::make_unique<grow_selection_edit>();
    edit->set_params(bound_to(document, wand.tolerance), wand.searches_above(), wand.searches_below());
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_grow_selection_commands(quorin::command_table& table) {
    table.add({{"selection.grow",
                "&Grow",
                "Ctrl+G",
                "Enlarge the selection by padding its edges with similar elevations",
                on_grow_selection,
                {.enabled = has_normal_selection}}});
    add_macro_keywords({{"selection_grow", maker_of<grow_selection_edit>()}});
}

}  // namespace mesaform
