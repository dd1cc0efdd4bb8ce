// Elevate: raises or lowers the selected posts by one amount.
#include <cmath>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/text/format_text.h"
#include "heightfield/operations/values.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Keeps a signed raw amount that perform adds to the posts. The handler and the macro keyword both
// supply it through set_values.
class elevate_hf_edit : public hf_edit {
public:
    elevate_hf_edit()
        : hf_edit({"Elevate Heightfield", "Elevate heightfield", "Elevating"}, {.shows_progress = true}) {}

    // A negative amount lowers.
    void set_values(const elev_measure& amount) {
        description = "Elevate heightfield by " + amount.text;
        // Converted as a span, because the amount is a difference between two elevations and not
        // an elevation itself.
        amount_ = static_cast<float>(amount.to_raw_span());
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        // The macro has no word for lowering: a negative measure after `by` does that.
        set_values(get_elev_measure(args, "by", state));
    }

    void perform(doc_state& state) override { elevate(state.hf, quorin::whole_grid, amount_, progress); }

private:
    float amount_ = 0;
};

class elevate_hf_dialog : public quorin::CRuggedDialog {
public:
    // Baseline brings the lowest post, of the selection or else of all, to raw 0. `mapping` is the document's.
    elevate_hf_dialog(filter_settings::elevate_values& values, const quorin::elevation_coordsys* mapping, float lowest)
        : CRuggedDialog("Elevate <HFT>", "modeling/altering/transforms/moving/vert.htm") {
        form().add_note(
            "This filter lets you raise or lower the selected part of the <HF> by a specific amount. If no selection "
            "is present, the entire <HF> will be affected.");
        auto& how = form().add_choice("", values.raise, {{"Raise", true}, {"Lower", false}}).named("Raise or lower");
        quorin::dialog_form& line = how.beside();
        auto& amount = line.add_measure("b&y", values.amount, {.width = 16, .log_name = "m_emAmt"}).named("Amount");
        // A lowest post of -30 sets the amount to 30 and Raise, one of 12 sets 12 and Lower. The
        // amount itself stays without a sign, since the choice beside it carries the direction.
        // `mapping` and `lowest` are captured by value, the two fields by reference.
        line.add_button("&Baseline", [&how, &amount, mapping, lowest] {
            elev_measure baseline("", mapping);
            baseline.set_from_raw_span(std::abs(lowest));
            amount.set_value(baseline.text);
            how.set_value(lowest < 0);
        });
        // Logs the position in the choice, so raising is 0 and lowering 1.
        form().log_also([&values] { return quorin::format_text("\tm_nChoice = %d\n", values.raise ? 0 : 1); });
    }
};

void on_filter_elevate(doc& document) {
    if (!document.refuse_if_floating()) return;
    auto& values = preferences().filters.elevate;
    // The lowest elevation is taken before the dialog opens and stays fixed while it runs.
    elevate_hf_dialog(values, document.elevation_mapping(), document.selection_extent().lowest).run();

    double raw = bound_to(document, values.amount).to_raw_span();
    // Lower only flips the sign, so lowering by -5 raises by 5.
    if (!values.raise) raw = -raw;
    // The amount applied is the one that the description shows.
    elev_measure amount("", document.elevation_mapping());
    // Lowering by 20 thus becomes a measure of -20, and the description carries the sign as well.
    // The preference keeps the text as the user typed it.
    amount.set_from_raw_span(static_cast<float>(raw));

    auto edit = std::make_unique<elevate_hf_edit>();
    edit->set_values(amount);
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_elevate_commands(quorin::command_table& table) {
    table.add({{"filter.elevate", "&Elevate...", "", "Raise or lower the selected part of the heightfield",
                on_filter_elevate}});
    // The keyword makes an empty edit, which read_macro_args then fills, and is refused while a
    // selection floats, as in the handler.
    add_macro_keywords({{"elevate", maker_of<elevate_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
