// Opening, saving and closing documents.
#pragma once

namespace quorin {
class command_table;
class pathspec;
}  // namespace quorin

namespace mesaform {

class app_window;
class doc;

void add_file_commands(quorin::command_table& table);
// Revert, Open Containing Folder and File Info.
void add_document_file_commands(quorin::command_table& table);

// A document that is open already is brought to the front. A file that cannot be read is reported, and opens nothing.
void open_document_file(app_window& window, const quorin::pathspec& path);

// Asks whether to save a modified document. False when it must stay open: the user cancelled, or saving failed.
bool save_modified(doc& document);

}  // namespace mesaform
