// Render Document: the active document drawn by a renderer plug-in into the target of the user's choice.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

class view;

void add_render_with_plugin_commands(quorin::command_table& table);

void on_render_with_plugin(view& shown);

}  // namespace mesaform
