// Help > Diagnostics: the start-up log and the command log.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

void add_log_commands(quorin::command_table& table);

}  // namespace mesaform
