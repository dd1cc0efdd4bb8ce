// The commands that size the current brush, and Brush Continuously.
#pragma once

#include <string>
#include <vector>

namespace quorin {
class command_table;
}

namespace mesaform {

void add_brush_commands(quorin::command_table& table);

// Those of the size buttons, smallest first.
std::vector<std::string> brush_size_command_ids();

}  // namespace mesaform
