// What the command line asks for. A flag begins with "-" or "/"; whatever is not known here is ignored.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace mesaform {

struct command_line_info {
    bool server_mode = false;                // -server: nothing but the main window
    bool show_splash = true;                 // -nologo
    bool show_tip = true;                    // -notip
    std::vector<std::string> files_to_open;  // those after -open, as absolute paths

    command_line_info() = default;
    explicit command_line_info(std::span<const std::string> arguments);

    // The part that concerns an instance which is already running.
    std::vector<std::string> arguments_to_hand_over() const;
};

}  // namespace mesaform
