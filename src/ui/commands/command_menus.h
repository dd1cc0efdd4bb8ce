// Menus and toolbars, laid out by command ids.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/commands/command_table.h"

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QToolBar;
class QWidget;

namespace quorin {

// A command id, "-" for a separator, `submenu("&Blur", {...})`, or `enabled_if(selected, "edit.copy")`.
struct menu_item {
    menu_item(const char* id) : name(id) {}
    menu_item(std::string id) : name(std::move(id)) {}

    std::string name;
    std::vector<menu_item> items;
    bool is_submenu = false;
    bool is_held_back = false;  // shown disabled, whatever its command says
    std::string shown_text;     // in place of the command's own, without its key
};

using menu_items = std::vector<menu_item>;

menu_item submenu(std::string title, menu_items items);
// A command that this one menu offers only when `condition` holds, on top of the command's own rule: a context menu
// with a rule of its own. Elsewhere the command keeps its own.
menu_item enabled_if(bool condition, menu_item command);
// A command that this one menu names otherwise, as a context menu may name it more plainly.
menu_item shown_as(std::string text, menu_item command);

// Commands that the table does not hold are left out, and so are the submenus that this leaves empty: a menu may name
// the commands of features that only some builds and tests have. A submenu's object name is its title without "&".
void fill_menu(QMenu& menu, const menu_items& items, command_table& table = commands());
void fill_menu_bar(QMenuBar& bar, const menu_items& menus, command_table& table = commands());
// A click on a button runs its command as one from the toolbar, which the command log leaves out.
void fill_toolbar(QToolBar& bar, const menu_items& items, command_table& table = commands());
void show_context_menu(QWidget& owner, const QPoint& screen_position, const menu_items& items,
                       command_table& table = commands());

// "File, Preferences, General..."; only the last of these for an action that is in no menu bar.
std::string main_menu_item_path(const QAction& action);

// Whether one of the menus filled here is open: a menu of the menu bar, or a context menu. Timers that draw pause then.
bool menu_loop_active();

}  // namespace quorin
