// The commands that open the appearance dialogs: of the map pane, of the scene, and of the defaults for new views.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

void add_appearance_commands(quorin::command_table& table);

}  // namespace mesaform
