// Combine: merges two open documents' heightfields, or one with itself, into the active one.
#include <iterator>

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

using quorin::merge_mode;

// A row number is also the index of the dialog's choice, so a name and its linking word must stay
// in one row. The form then reads as a sentence: Subtract, the first document, from, the second
// document.
constexpr struct {
    const char* name;
    const char* linking_word;  // between the two documents
} merge_names[] = {
    {"Replace", "over"},  {"Add", "to"},         {"Subtract", "from"}, {"Union", "and"},
    {"Intersect", "and"}, {"Difference", "and"}, {"Average", "and"},
};

// When it reads another document, the journal starts afresh after it. On the active document alone it is replayed.
class combine_hf_edit : public doc_edit {
public:
    // The flags ask the parameters, not `first_` and `second_`: the base class is initialized
    // before the members, which do not exist yet at that point.
    combine_hf_edit(hf_source first, hf_source second, merge_mode merge)
        : doc_edit({"", "", "Combining"}, {.changes_heightfield = true,
                                           .resets_journal = first.is_other_document() || second.is_other_document(),
                                           .shows_progress = true}),
          first_(first),
          second_(second),
          merge_(merge) {}

    // The sources are resolved against the state given here, not when the edit is made, so a
    // replay works on the state of that moment. The result goes into state.hf, which may itself be
    // one of the two sources.
    void perform(doc_state& state) override {
        title = description = "Combine Heightfields";
        combine(state.hf, first_.in(state), second_.in(state), merge_);
    }

private:
    hf_source first_;
    hf_source second_;
    merge_mode merge_;
};

// Writes the choices straight into `documents` and `merge`. Both must outlive the dialog, because
// the save handler keeps references to them.
class combine_heightfields_dialog : public quorin::CRuggedDialog {
public:
    combine_heightfields_dialog(document_pair_choice& documents, merge_mode& merge)
        : CRuggedDialog("Combine <HFT>s", "modeling/altering/combining/combining.htm") {
        set_log_name("");
        form().add_note(
            "Combining lets you mix features of two <HF>s. Subtracting a shallow height of text from a mountain, for "
            "example, makes the text look like it was carved out of the mountain.");
        quorin::choices functions;
        for (const auto& each : merge_names) functions.emplace_back(each.name);
        auto& how = form().add_choice("", merge, functions).named("Merge function");
        // Both document choices and the word between them go on the merge function's line.
        quorin::dialog_form& line = how.beside();
        line.add_choice("", documents.first_index, documents.titles()).named("First document");
        auto& word = line.add_label("");
        line.add_choice("", documents.second_index, documents.titles()).named("Second document");
        // Keeps the linking word in step with the chosen function. The index is checked against
        // both ends of the table first, so a choice without a matching row clears the word instead
        // of reading outside the array.
        form().on_refresh([&how, &word] {
            const int index = how.index();
            word.set_text(index >= 0 && index < std::ssize(merge_names) ? merge_names[index].linking_word : "");
        });
        form().add_note(
            "Any two documents can be used (even the same document). The results are placed in the active document.");
        form().add_note("Note: combining from or with other documents cannot be undone.");
        // Holds references, so it logs the choices as they stand when the form is saved, not as
        // they were when it was built.
        form().on_save([&documents, &merge] {
            quorin::command_log().write_message("combine_heightfields_dialog closing\n");
            quorin::command_log().write_message("\tStyle: %d\n", static_cast<int>(merge));
            documents.log_properties();
        });
    }
};

void on_filter_combine(doc& document) {
    if (!document.refuse_if_floating()) return;
    document_pair_choice documents;
    // Refers to the preference itself, so the dialog's choice is remembered. The pair of documents
    // is a local and starts anew each time.
    merge_mode& merge = preferences().filters.combine_how;
    combine_heightfields_dialog(documents, merge).run();

    // Looked up only after the dialog has run, since it is the dialog that sets the two indices.
    doc& first = documents.first();
    doc& second = documents.second();
    // Checked before the edit is made, so a refused pair leaves the document untouched.
    if (!can_mix_into(document, first, second)) return;
    // Each source gets the active document beside the chosen one. The edit then asks both whether
    // they are another document, to decide about the journal.
    document.perform_edit(
        std::make_unique<combine_hf_edit>(hf_source(first, document), hf_source(second, document), merge));
}

}  // namespace

// Adds a menu command only, no macro keyword.
void add_combine_commands(quorin::command_table& table) {
    table.add({{"filter.combine", "&Combine...", "", "Combine two open documents into one", on_filter_combine}});
}

}  // namespace mesaform
