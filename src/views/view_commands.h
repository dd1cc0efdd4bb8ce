// The commands for view files and for the layout of the panes:
//
//     view.save  view.save_as  view.set_to  view.revert
//     window.switch_panes  window.rotate_split  window.show_scene_panel  window.show_map_panel
//     window.resize_scene.custom, and one for each preset size
//     scene.base_shape
//
// The panes' own menus word three of them differently: view.map.show_panel, view.scene.show_panel, view.scene.resize.
#pragma once

#include "ui/commands/command_menus.h"

namespace mesaform {

// Also makes the current view and its two panes the targets of handlers that take `view&`, `map_pane&` or
// `scene_pane&`.
void add_view_commands(quorin::command_table& table);

// The items of the Resize Scene submenu.
quorin::menu_items resize_scene_menu();

}  // namespace mesaform
