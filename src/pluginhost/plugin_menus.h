// The menu items of the plug-ins: the letter groups of the Filter menu, the Output and Input pop-ups of the File menu,
// and the Plug-ins pop-ups of the Selection and View menus. The application lays them out where they belong.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/commands/command_menus.h"

namespace mesaform {

class plugin_manager;

// The command of a plug-in's command id, "plugin.20000".
std::string plugin_command_name(int32_t command_id);

// The texts of the menus: "&" before the name, and every "&" of the name doubled.
std::string plugin_menu_text(std::string_view name);
// Without a trailing word such as "output" (in any case) and the blank before it; a trailing "..." stays.
std::string without_trailing_word(std::string_view name, std::string_view word);

struct plugin_menu_layout {
    quorin::menu_items filter;     // a separator and the letter groups that have plug-ins, or nothing
    quorin::menu_items output;     // the outputters
    quorin::menu_items input;      // the inputters
    quorin::menu_items selection;  // the selectors, or the disabled "None loaded"
    quorin::menu_items view;       // the viewers, or the disabled "None loaded"
};

plugin_menu_layout layout_plugin_menus(const plugin_manager* manager);

// A row for each plug-in, in place of those of the plug-ins before. Each asks its plug-in for its description, which
// the status bar shows as the prompt.
void add_plugin_commands(const plugin_manager* manager, quorin::command_table& table = quorin::commands());

}  // namespace mesaform
