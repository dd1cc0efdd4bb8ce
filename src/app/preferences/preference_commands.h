// File > Preferences.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

void add_preference_commands(quorin::command_table& table);

}  // namespace mesaform
