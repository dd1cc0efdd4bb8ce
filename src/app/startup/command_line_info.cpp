/*
 * Turns the argument list into start-up options in one pass, and the files found back into
 * arguments for another instance.
 */
#include "app/startup/command_line_info.h"

#include <filesystem>

namespace mesaform {

command_line_info::command_line_info(std::span<const std::string> arguments) {
    bool opening = false;
    for (const std::string& argument : arguments) {
        if (argument.empty()) continue;
        // After -open a leading slash marks a path, not a flag: in "/nologo -open /a.hf -notip"
        // the file is /a.hf, while -notip still counts as a flag.
        if (opening && !argument.starts_with('-')) {
            files_to_open.push_back(std::filesystem::absolute(argument).lexically_normal());
        } else if (argument.starts_with('-') || argument.starts_with('/')) {
            const std::string flag = argument.substr(1);
            opening = opening || flag == "open";
            server_mode = server_mode || flag == "server";
            if (flag == "server" || flag == "nologo" || flag == "Embedding" || flag == "Automation")
                show_splash = false;
            // Hiding the splash window hides the tip too.
            if (flag == "notip" || !show_splash) show_tip = false;
        }
    }
}

std::vector<std::string> command_line_info::arguments_to_hand_over() const {
    std::vector<std::string> arguments = files_to_open;
    if (!arguments.empty()) arguments.insert(arguments.begin(), "-open");
    return arguments;
}

}  // namespace mesaform
