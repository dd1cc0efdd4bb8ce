// The document's settings for flying the camera: Stay Above Ground and Navigation Options.
#pragma once

namespace quorin {
class command_table;
}

namespace mesaform {

void add_navigation_settings_commands(quorin::command_table& table);

}  // namespace mesaform
