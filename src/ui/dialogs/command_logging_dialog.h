// Asks where the command log is to be written. It starts with the path that was last confirmed in this run.
#pragma once

#include <string>

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

class command_logging_dialog : public CRuggedDialog {
public:
    explicit command_logging_dialog(bool& monitor_integrity);

    static const std::string& log_path();
};

}  // namespace quorin
