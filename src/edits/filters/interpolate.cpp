// Interpolate: a blend of two open documents' heightfields, into the active one.
#include "document/doc.h"
#include "document/edits/doc_edit.h"
#include "edits/filters/two_heightfields.h"
#include "foundation/logging/command_log.h"
#include "heightfield/operations/values.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// It reads other documents, so the journal starts afresh after it.
class interpolate_heightfields_edit : public doc_edit {
public:
    // The title and description are passed empty and are filled in by perform.
    interpolate_heightfields_edit(hf_source first, hf_source second, float midpoint)
        : doc_edit({"", "", "Interpolating"},
                   {.changes_heightfield = true, .resets_journal = true, .shows_progress = true}),
          first_(first),
          second_(second),
          midpoint_(midpoint) {}

    void perform(doc_state& state) override {
        title = description = "Interpolate Heightfields";
        // The sources become heightfields only here, from the state being edited, and the blend is
        // written into that state's own heightfield.
        interpolate_between(state.hf, first_.in(state), second_.in(state), midpoint_);
    }

private:
    // Built from the chosen document together with the active one, and resolved through in() when
    // the edit is performed.
    hf_source first_;
    hf_source second_;
    float midpoint_;  // 0 gives the first, 1 the second
};

// Works on the caller's variables by reference, and the save handler captures them too, so both
// must outlive the dialog.
class interpolate_hfs_dialog : public quorin::CRuggedDialog {
public:
    interpolate_hfs_dialog(document_pair_choice& documents, double& midpoint)
        : CRuggedDialog("Interpolate <HFT>s", "modeling/altering/combining/interpolating.htm") {
        set_log_name("");
        form().add_note(
            "Interpolating lets you see the average between two <HF>s, and you can choose the averaging midpoint. A "
            "value of zero favors the first <HF>, whereas a value of one favors the second.");
        // Both lists are filled from the same titles and store an index each, so nothing in the
        // form itself stops the user from picking one document twice.
        auto& first = form().add_choice("&Interpolate", documents.first_index, documents.titles());
        first.beside().add_choice("&and", documents.second_index, documents.titles()).named("Second document");
        form().add_real("&Midpoint:", midpoint, {.min = 0, .max = 1});
        form().add_note("Any two documents can be used. The results are placed in the active document.");
        form().add_note("Note: this action cannot be undone.");
        form().on_save([&documents, &midpoint] {
            quorin::command_log().write_message("interpolate_hfs_dialog closing\n");
            quorin::command_log().write_message("\tValue = %.6f\n", midpoint);
            documents.log_properties();
        });
    }
};

void on_filter_interpolate(doc& document) {
    if (!document.refuse_if_floating()) return;
    document_pair_choice documents;
    // Refers to the stored preference, so a saved midpoint is kept even when can_mix_into then
    // turns the pair down.
    double& midpoint = preferences().filters.interpolate_where;
    interpolate_hfs_dialog(documents, midpoint).run();

    doc& first = documents.first();
    doc& second = documents.second();
    // This can be checked only after the dialog, since the two documents are not known before. On
    // refusal the active document is left as it was.
    if (!can_mix_into(document, first, second)) return;
    // The preference is a double for the dialog's sake, and the edit takes a float, hence the
    // cast.
    document.perform_edit(std::make_unique<interpolate_heightfields_edit>(
        hf_source(first, document), hf_source(second, document), static_cast<float>(midpoint)));
}

}  // namespace

void add_interpolate_commands(quorin::command_table& table) {
    // Only a menu command is added. The edit has no read_macro_args and needs two open documents,
    // so no macro keyword goes with it.
    table.add({{"filter.interpolate", "&Interpolate...", "", "Average two heightfields using a specific midpoint value",
                on_filter_interpolate}});
}

}  // namespace mesaform
