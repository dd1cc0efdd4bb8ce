// The commands that arrange the document windows and the bars around them.
#pragma once

#include <string>
#include <vector>

namespace quorin {
class command_table;
}

namespace mesaform {

class app_window;

void add_window_commands(quorin::command_table& table);

// The list at the end of the Window menu, of which only as many items show as there are windows.
std::vector<std::string> window_list_command_ids();
void show_window_list(const app_window& window);

}  // namespace mesaform
