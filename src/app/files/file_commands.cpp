/*
 * Registers the File menu's commands and carries out opening, saving and the question about
 * unsaved changes. Saves go through save_to and opened files through open_document_file, and both
 * enter the path in the recent files only after the file operation has succeeded. A cancelled file
 * dialog leaves by an exception, so the code after prompt_file_name can count on a path.
 * save_modified reuses the ordinary Save command and turns its outcome into a yes or no for
 * closing.
 */
#include "app/files/file_commands.h"

#include <filesystem>

#include "app/files/new_document.h"
#include "app/files/recent_files.h"
#include "app/frames/app_window.h"
#include "app/frames/viewframe.h"
#include "document/doc.h"
#include "document/file/doc_file.h"
#include "formats/clipboard/clipboard_commands.h"
#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

using quorin::file_access;
using quorin::pathspec;

// Throws dialog_cancelled.
pathspec prompt_file_name(file_access access, std::string_view initial = {}) {
    const std::string name = program_name();
    const quorin::file_dialog_options options{
        .access = access,
        .filter = quorin::format_text("%s heightfields (*.ter)|*.ter||", name.c_str()),
        .default_extension = "ter",
        .title = quorin::format_text("%s %s Document", access == file_access::open ? "Open" : "Save", name.c_str()),
    };
    const auto chosen = quorin::nice_file_dialog(options, initial).run();
    if (!chosen) throw quorin::dialog_cancelled();
    quorin::discard_mouse_messages();  // the second half of a double click
    return *chosen;
}

// Asks the file system rather than comparing text, so two spellings of a path, or a link and its
// target, count as one file. An error gives false, as for an untitled document's empty path or a
// file that does not exist.
bool is_same_file(const pathspec& a, const pathspec& b) {
    std::error_code ignored;
    return std::filesystem::equivalent(a.native(), b.native(), ignored);
}

void save_to(doc& document, const pathspec& path) {
    const quorin::wait_cursor waiting;
    document.save_as(path);
    // Takes the path from the document after the save; if save_as throws, the list of recent files
    // stays as it was.
    remember_recent_file(document.path().str());
}

void on_file_save_as(doc& document) {
    const bool is_new = document.path().empty();
    // A new document has no path yet, so its title serves as the proposed name: "Untitled-1"
    // becomes "Untitled-1.ter".
    save_to(document, prompt_file_name(file_access::save, is_new ? document.title() + ".ter" : document.path().str()));
}

void on_file_save(doc& document) {
    if (document.path().empty()) return on_file_save_as(document);
    save_to(document, pathspec(document.path()));
}

void on_file_open(app_window& window) {
    open_document_file(window, prompt_file_name(file_access::open));
}

quorin::command recent_file_command(const std::string& id, std::size_t index) {
    // Evaluated at each use and not on registration, because the list of recent files grows and
    // shrinks while the commands stay in the table.
    const auto is_taken = [index] { return index < recent_files().size(); };
    const auto text = [=] {
        QString shown = is_taken() ? quorin::to_qt(abbreviated_path(recent_files()[index])) : QString();
        // The number from 1 is the menu's access key, and an ampersand in the path is doubled so
        // that it shows as itself: index 0 with "R&D.ter" gives "&1 R&&D.ter". A free slot gives
        // only its number.
        return '&' + std::to_string(index + 1) + ' ' + shown.replace("&", "&&").toStdString();
    };
    return {id,
            "Recent File",
            "",
            "Open this document",
            [index](app_window& window) { open_document_file(window, recent_files().at(index)); },
            {.enabled = is_taken, .text = text}};
}

}  // namespace

void add_file_commands(quorin::command_table& table) {
    table.add({
        {"file.new", "&New...", "Ctrl+N", "Create a new document", on_file_new, {.icon = "new"}},
        {"file.new_from_clipboard",
         "New from Clipboard",
         "Shift+Ctrl+N",
         "Create a new document and place the clipboard contents into it",
         on_file_new_from_clipboard,
         {.enabled = [](app_window&) { return clipboard_offers_new_document(); }}},
        {"file.open", "&Open...", "Ctrl+O", "Open an existing document", on_file_open, {.icon = "open"}},
        {"file.close", "&Close", "Ctrl+F4", "Close the active document",
         [](app_window& window, doc& document) { window.close_document(document); }},
        {"file.save", "&Save", "Ctrl+S", "Save the active document", on_file_save, {.icon = "save"}},
        {"file.save_as", "Save &As...", "", "Save the active document under a new name", on_file_save_as},
        {"file.exit", "E&xit", "Ctrl+Q", "Quit, after asking about unsaved documents",
         [](app_window& window) { window.close(); }},
    });
    add_document_file_commands(table);
    // A command's place among the ids is also its index into recent_files(), so the order of the
    // ids decides which file each one opens.
    for (std::size_t index = 0; const std::string& id : recent_file_command_ids())
        table.add({recent_file_command(id, index++)});
}

void open_document_file(app_window& window, const pathspec& path) {
    // Looking through the open frames first keeps one file from being loaded into two documents.
    for (viewframe* frame : window.frames()) {
        if (is_same_file(frame->document()->path(), path)) return window.activate(*frame);
    }

    const auto document = std::make_shared<doc>();
    try {
        const quorin::wait_cursor waiting;
        document->open(path);
    } catch (const archive_error&) {
        // A file that exists but could not be read stays among the recent files; only one that is
        // gone is dropped.
        if (!path.exists()) forget_recent_file(path.str());
        return;  // the user has been told
    }
    // The window gets the document only after a complete read, so a failed open leaves no empty
    // frame behind.
    window.show_document(document);
    remember_recent_file(path.str());
}

bool save_modified(doc& document) {
    if (!document.is_modified()) return true;
    const quorin::answer reply =
        quorin::ask_question("Save changes to " + document.title() + '?', quorin::question_kind::yes_no_cancel);
    // "No" gives true, as the changes may be dropped; cancelling gives false and keeps the
    // document open.
    if (reply != quorin::answer::yes) return reply == quorin::answer::no;
    // An untitled document goes on to Save As here. Cancelling that dialog throws, which
    // run_guarded turns into a result, so the document is not closed unsaved.
    return quorin::run_guarded([&] { on_file_save(document); });
}

}  // namespace mesaform
