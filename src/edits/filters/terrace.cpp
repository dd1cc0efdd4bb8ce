// Terrace: lowers each post onto one of some equal steps.
#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/text/format_text.h"
#include "heightfield/operations/values.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// The default of one step lets the edit be built without arguments, as the macro keyword's maker
// needs; read_macro_args then replaces it.
class terrace_hf_edit : public hf_edit {
public:
    explicit terrace_hf_edit(int steps = 1)
        : hf_edit({"Terrace Heightfield", "Terrace heightfield", "Terracing"}, {.shows_progress = true}),
          steps_(steps) {}

    void read_macro_args(quorin::script_args& args, doc_state&) override { steps_ = get_count(args, "steps"); }

    // The description is written here and not in the constructor, because only now is steps_ final
    // for both the dialog's and the macro's route.
    void perform(doc_state& state) override {
        description = quorin::format_text("Terrace heightfield, steps = %d", steps_);
        terrace(state.hf, quorin::whole_grid, steps_);
    }

private:
    int steps_;
};

class terrace_hf_dialog : public quorin::CRuggedDialog {
public:
    // The count field writes through `steps`, so the caller's variable holds the new number once
    // the dialog has run.
    explicit terrace_hf_dialog(int& steps) : CRuggedDialog("Terrace", "modeling/altering/terracing.htm") {
        form().add_note("Terracing equalizes similar height values, giving mountains a 'stepped' appearance.");
        // One least value, and one message for every number below it.
        form().add_count("&Number of steps:", steps,
                         {.min = 1, .too_small = "Number of steps must be greater than zero.", .log_name = "m_nSteps"});
    }
};

// The checks come before the dialog, so nobody fills it in for a document that cannot take the
// edit. `steps` is a reference into the preferences: the dialog changes the stored value itself,
// the edit then reads the same variable, and the next dialog opens with it.
void on_filter_terrace(doc& document) {
    if (!document.refuse_if_floating() || !document.is_valid()) return;
    int& steps = preferences().filters.terrace_steps;
    terrace_hf_dialog(steps).run();
    document.perform_edit(std::make_unique<terrace_hf_edit>(steps));
}

}  // namespace

void add_terrace_commands(quorin::command_table& table) {
    table.add({{"filter.terrace", "&Terrace...", "", "Equalize similar elevations to give a terraced look",
                on_filter_terrace}});
    // The macro keyword makes the same edit without the dialog, so the form's least value of 1 is
    // not applied on this route.
    add_macro_keywords({{"terrace", maker_of<terrace_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
