// The commands and macro keywords of all edits.
//
// A feature is one file that holds its edit, its dialog, its handler and an `add_..._commands` function, which adds its
// command rows and its macro keywords. One line in edit_commands.cpp calls that. It needs a header only if another
// feature makes its edit. filters/smooth.cpp is the smallest example, and filters/terrace.cpp the smallest with a
// dialog.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

void add_edit_commands(quorin::command_table& table);

}  // namespace mesaform
