/*
 * Offers two menu commands: one shows the start-up log, the other is a toggle that begins or ends
 * the recording of commands. The toggle keeps no state of its own: whether the shared
 * command_log() is open decides both its tick and which way it goes.
 */
#include "app/help/log_commands.h"

#include "document/journal/doc_state_manager.h"
#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/message_box.h"
#include "foundation/logging/command_log.h"
#include "foundation/logging/logging_file.h"
#include "foundation/system/clocks.h"
#include "platform/desktop/launcher.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/command_logging_dialog.h"
#include "ui/dialogs/help_window.h"

namespace mesaform {
namespace {

using quorin::command_log;

void on_show_startup_log() {
    const quorin::pathspec path = startup_log_path();
    if (!path.exists()) return quorin::report_error("Sorry, but the startup log file is not available.");
    // The path is captured by value, so the viewer does not depend on this function's local. It is
    // handed to the launcher, and also run here when the launcher returns false.
    const auto show_here = [path] { quorin::show_text_file(path, nullptr); };
    if (!quorin::open_with_desktop(path, show_here)) show_here();
}

void start_logging() {
    // Stays outside the try, so that what the dialog throws is not reported as a logfile failure.
    // It runs first because log_path() is read after it.
    quorin::command_logging_dialog(doc_state_manager::monitor_integrity).run();
    try {
        command_log().open(quorin::command_logging_dialog::log_path(), "wb");
        command_log().write_message("Command Log for %s\n", get_app_identity().version_text().c_str());
        command_log().write_message("at %s\n", quorin::current_time_text().c_str());
    } catch (...) {
        quorin::report_error("could not create/open logfile.");
    }
}

void stop_logging() {
    command_log().write_message("\r\nLogging stopped by user.\n");
    command_log().close();
    quorin::message_box("Command logging stopped.");
}

bool is_logging() {
    return command_log().is_open();
}

}  // namespace

void add_log_commands(quorin::command_table& table) {
    table.add({
        {"help.startup_log", "Show &Startup Log", "", "Show how the program started", on_show_startup_log},
        {"help.log_commands",
         "&Log Commands...",
         "",
         "Start or stop recording commands in a file",
         [] { is_logging() ? stop_logging() : start_logging(); },
         {.checked = is_logging}},
    });
}

}  // namespace mesaform
