// File > Preferences > General: the tools and their shortcut keys, how measures are reported, file handling, the
// layout of new views and the progress display.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

void add_general_prefs_commands(quorin::command_table& table);

}  // namespace mesaform
