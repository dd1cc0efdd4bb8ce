#include "ui/dialogs/command_logging_dialog.h"

#include "platform/input/input_gate.h"
#include "ui/dialogs/file_dialog.h"

namespace quorin {
namespace {

std::string last_log_path;

void browse_for_log(text_field& path_field) {
    const file_dialog_options options{.access = file_access::save,
                                      .filter = "Log files (*.log)|*.log|Text files (*.txt)|*.txt||",
                                      .default_extension = "log"};
    const auto chosen = nice_file_dialog(options, "msf_usercmds.log").run();
    if (!chosen) return;
    discard_mouse_messages();
    path_field.set_value(*chosen);
    path_field.focus();
}

}  // namespace

command_logging_dialog::command_logging_dialog(bool& monitor_integrity)
    : CRuggedDialog("Log Commands", "howdoi.htm#cmdlog") {
    form().add_note(
        "This function records the commands you use as you work with Mesaform. The resulting log file can then be "
        "used to help diagnose problems.\nAfter clicking OK, choose this function again to stop logging.");
    auto& path = form().add_text("&Save log text to:", last_log_path, {.max_length = 250});
    path.beside().add_button("&Browse...", [&path] { browse_for_log(path); });
    form().add_check("&Monitor document integrity", monitor_integrity);
}

const std::string& command_logging_dialog::log_path() {
    return last_log_path;
}

}  // namespace quorin
