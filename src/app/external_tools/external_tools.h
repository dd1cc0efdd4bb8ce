// The outside programs that the user puts at the top of the Tools menu, and the command that lists them.
#pragma once

namespace quorin {
class command_table;
}

class QMainWindow;

namespace mesaform {

struct tool_command;

// Tools > Customize...
void add_external_tool_commands(quorin::command_table& table);

// Puts the preferences' programs, and a separator after them, at the top of every Tools menu of the window's menu bars,
// in place of those of an earlier call.
void build_tools_menu(QMainWindow& window);

// Starts the program with its arguments in its folder, and does not wait for it. The arguments are split at blanks
// outside double quotes and reach the program as they stand, since no shell reads them; a relative program path is
// taken from the folder. A tool that asks for it finds the active document's selection on the clipboard; a failed copy
// starts nothing. Throws when it cannot start, with the system's reason.
void run_external_tool(const tool_command& tool);

}  // namespace mesaform
