// Raytrace, Colorize, Colorizer Settings and Raytrace to Disk, on the active view's scene pane.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

class view;

void add_raytrace_commands(quorin::command_table& table);

void on_raytrace(view& shown);
void on_colorize(view& shown);
void on_colorizer_settings(view& shown);

// Whether the last raytrace of the pane can be coloured again.
bool can_colorize(const view& shown);

}  // namespace mesaform
