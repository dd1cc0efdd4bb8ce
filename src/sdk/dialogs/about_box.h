// The About box that a plug-in shows for About code 7: its name, version and the lines it gives about itself.
#pragma once

namespace mesaform::sdk {

class plugin;

void show_about_box(plugin& shown);

}  // namespace mesaform::sdk
