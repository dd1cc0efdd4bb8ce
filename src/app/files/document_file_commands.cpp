// The File menu's commands on the active document's own file: Revert, Open Containing Folder and File Info.
#include <filesystem>
#include <string>

#include "app/files/file_commands.h"
#include "document/doc.h"
#include "foundation/errors/message_box.h"
#include "platform/desktop/launcher.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "ui/dialogs/user_file_info_dialog.h"

namespace mesaform {
namespace {

bool has_path(const doc& document) {
    return !document.path().empty();
}

// A document that was read fails only as a whole: the file's trouble has been reported, and the document, its journal
// and its modified mark are as they were.
void on_file_revert(doc& document) {
    if (!document.is_modified() || !has_path(document)) return;
    const quorin::answer reply =
        quorin::ask_question("Reload the current document and lose all changes?\n\nThis action cannot be undone.",
                             quorin::question_kind::yes_no);
    if (reply != quorin::answer::yes) return;
    const quorin::wait_cursor waiting;
    document.revert();
}

// The folder, never the document: a backslash is part of a name here, and a file in the root lies in "/".
std::string containing_folder(const quorin::pathspec& path) {
    return std::filesystem::path(path.native()).parent_path().native();
}

void on_open_containing_folder(doc& document) {
    // As with any shell "open", a folder that the desktop cannot show is not reported.
    quorin::open_folder_with_desktop(containing_folder(document.path()));
}

void on_file_info(doc& document) {
    quorin::user_file_info info = document.info;
    quorin::user_file_info_dialog(info, document.title()).run();
    document.info = info;
}

}  // namespace

void add_document_file_commands(quorin::command_table& table) {
    table.add({
        {"file.revert",
         "&Revert...",
         "Ctrl+R",
         "Re-open current document; undo all changes since last save",
         on_file_revert,
         {.enabled = [](const doc& document) { return document.is_modified() && has_path(document); }}},
        {"file.open_containing_folder",
         "Open Containing Folder",
         "Shift+O",
         "Open the filesystem folder containing the active document",
         on_open_containing_folder,
         {.enabled = has_path}},
        {"file.file_info", "Fi&le Info...", "", "Access general file information (title, author, etc.)", on_file_info},
    });
}

}  // namespace mesaform
