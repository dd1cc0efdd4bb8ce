// The commands of the map pane:
//
//     map.zoom_in  map.zoom_out  map.render  map.always_render  map.copy_image  map.copy_display
#pragma once

#include "ui/commands/command_menus.h"

namespace mesaform {

class doc;

// Their target, the current map pane, comes with add_view_commands.
void add_map_commands(quorin::command_table& table);

// Navigate > Gridlines, which needs only the document.
void add_gridline_commands(quorin::command_table& table);

quorin::menu_items map_context_menu(const doc& document);

}  // namespace mesaform
