// The commands of the plug-in host that the menus name: Help > About Plug-ins and Tools > Reload Plug-ins.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

void add_plugin_host_commands(quorin::command_table& table);

// Asks first, since every plug-in's settings go back to their defaults.
void on_reload_plugins();
void on_about_plugins();

}  // namespace mesaform
