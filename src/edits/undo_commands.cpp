// The commands that move through a document's undo journal.
#include "document/doc.h"
#include "document/doc_view.h"
#include "foundation/system/clocks.h"
#include "foundation/text/text_utilities.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

constexpr int initial_position = doc_state_manager::initial_position;

std::string regress_line(const doc_state_manager& journal, int position) {
    const bool is_initial = position == initial_position;
    std::string line = position == journal.position() ? "• " : "";
    line += is_initial ? "Initial state" : journal.edit_at(position).description;

    const float seconds = journal.time_to(position);
    if (is_initial || seconds >= 1) line += " (" + quorin::format_duration(seconds, true) + ")";
    return line;
}

class regress_document_state_dialog : public quorin::CRuggedDialog {
public:
    regress_document_state_dialog(const doc_state_manager& journal, int& target_position)
        : CRuggedDialog("Regress Document to a Specific State", "modeling/dsm/regress.htm") {
        quorin::choices lines;
        for (int position = journal.count() - 1; position >= initial_position; --position) {
            lines.emplace_back(regress_line(journal, position));
        }
        const int newest = journal.count() - 1;
        const quorin::binding<int> selected_line(
            [&target_position, newest] { return newest - target_position; },
            [&target_position, newest](int line) { target_position = newest - line; });

        form().add_note(
            "Choose the state containing the edit to which the document should regress. The list starts with the most "
            "recent edit.");
        form().add_list("", selected_line, std::move(lines), {.lines = 12}).named("States");
    }
};

void on_edit_regress(doc& document) {
    int target_position = document.journal.position();
    regress_document_state_dialog(document.journal, target_position).run();
    document.regress_to(target_position);
    for (doc_view* view : document.views()) view->redraw_panes();
}

bool can_undo(doc& document) {
    return document.journal.can_undo();
}

bool can_redo(doc& document) {
    return document.journal.can_redo();
}

bool has_edits(doc& document) {
    return !document.journal.empty();
}

// An ampersand in a plug-in's title is no mnemonic.
std::string with_title(const std::string& verb, const std::string& title) {
    return verb + " " + quorin::replace_all(title, "&", "&&");
}

std::string undo_text(doc& document) {
    return can_undo(document) ? with_title("&Undo", document.journal.title_at(0)) : "&Undo";
}

std::string redo_text(doc& document) {
    return can_redo(document) ? with_title("&Redo", document.journal.title_at(1)) : "&Redo";
}

}  // namespace

void add_undo_commands(quorin::command_table& table) {
    table.add({
        {"edit.undo",
         "&Undo",
         "Ctrl+Z",
         "Regress the document to an earlier state",
         &doc::undo,
         {.enabled = can_undo, .text = undo_text, .icon = "undo", .tip = "Undo"}},
        {"edit.redo",
         "&Redo",
         "Ctrl+Y",
         "Unregress the document to a more recent state",
         &doc::redo,
         {.enabled = can_redo, .text = redo_text, .icon = "redo", .tip = "Redo"}},
        {"edit.regress_to",
         "&Regress To...",
         "Ctrl+Shift+Z",
         "Regress the document to a specific state",
         on_edit_regress,
         {.enabled = has_edits, .tip = "Regress To..."}},
        {"edit.clear_undo_buffer",
         "C&lear Undo Buffer",
         "",
         "Empty the Undo buffer of all stored actions",
         &doc::clear_undo_buffer,
         {.enabled = has_edits}},
        {"edit.test_undo_buffer",
         "Test &Undo Buffer",
         "",
         "Verify that most recent edit can be journaled by the Undo system",
         &doc::test_undo_buffer,
         {.enabled = can_undo}},
    });
}

}  // namespace mesaform
