// The Edit menu's clipboard block and File > New from Clipboard.
#pragma once

#include <memory>

namespace quorin {
class command_table;
}

namespace mesaform {

class doc;
class doc_state;

// Reads the clipboard's heightfield, or its text, into a state of its own. Throws before anything is made for a block
// or a text that is no heightfield.
void read_clipboard_into(doc_state& state);

// A new document of what the clipboard holds, without a window or a title yet. Reads the clipboard first, so that
// nothing is made when it holds no heightfield.
std::shared_ptr<doc> document_from_clipboard();

// Whether the clipboard holds what document_from_clipboard can read.
bool clipboard_offers_new_document();

void add_clipboard_commands(quorin::command_table& table);

}  // namespace mesaform
