// Lists the blocks that plug-ins left allocated through the host, before they are freed.
#pragma once

#include <string>

#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class plugin_cleanup_dialog : public quorin::CRuggedDialog {
public:
    explicit plugin_cleanup_dialog(std::string& lines);
};

// Shows the lines, modally; tests answer it like any dialog.
void show_plugin_cleanup(std::string lines);

}  // namespace mesaform
