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

void on_file_new_from_clipboard();

void add_clipboard_commands(quorin::command_table& table);

}  // namespace mesaform
