// Where each command stands: the two menu bars and the toolbars, by command ids.
#pragma once

#include "ui/commands/command_menus.h"

namespace mesaform {

// For when no document is open, and for when one is.
quorin::menu_items start_menus();
quorin::menu_items document_menus();

quorin::menu_items main_toolbar_items();
quorin::menu_items tools_toolbar_items();
quorin::menu_items brush_toolbar_items();

}  // namespace mesaform
