// Gathers the commands of every folder.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

void add_all_commands(quorin::command_table& table);

}  // namespace mesaform
