// The Help menu: the documentation, the web links, the tips and the About box.
#pragma once

#include <string>
#include <vector>

namespace quorin {
class command_table;
class url;
}  // namespace quorin

namespace mesaform {

// In the browser of the preferences, or else the desktop's. A failure is reported.
void open_url(const quorin::url& location);

void add_help_commands(quorin::command_table& table);

// Adds a command for each of the identity's links. Returns their ids for a menu, with "-" for a separator.
std::vector<std::string> add_web_link_commands(quorin::command_table& table);

// Unless the user has switched that off.
void show_tip_at_startup();

}  // namespace mesaform
