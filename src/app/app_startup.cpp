// The steps of start-up, in their order. Each either completes or throws.

#include "app/all_commands.h"
#include "app/app.h"
#include "app/external_tools/external_tools.h"
#include "app/frames/app_window.h"
#include "app/identity/splash_window.h"
#include "app/startup/app_globals.h"
#include "app/startup/startup_checks.h"
#include "app/startup/startup_reports.h"
#include "formats/io/hf_formats.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/safe_save.h"
#include "foundation/system/clocks.h"
#include "images/textures/shared_bitmap_system.h"
#include "platform/desktop/clipboard.h"
#include "tools/tool_manager.h"
#include "ui/commands/command_table.h"
#include "ui/idle.h"
#include "ui/status/status_text.h"

namespace mesaform {

// Turns every way in which start_up can end into an outcome. It begins as failed, so the handlers
// need only report. Splash and log are closed on all these paths, and started_ becomes true for
// `running` alone; the first idle pass and ExitInstance both depend on it.
app::start app::InitInstance() {
    start_time_ = quorin::seconds_since_start();
    start outcome = start::failed;
    try {
        outcome = start_up();
    } catch (const quorin::user_cancelled_process&) {
        quorin::message_box("Application startup cancelled.");
    } catch (const std::exception& error) {
        report_startup_error(error.what());
    } catch (const quorin::exception& error) {
        report_startup_error(error.what());
    } catch (const quorin::text_error& error) {
        report_startup_error(error.what());
    } catch (...) {
        report_startup_error("unknown error");
    }
    splash_.reset();
    log_.close();
    started_ = outcome == start::running;
    return outcome;
}

// The splash goes first, so that it does not stay up beside the message. The log may still be
// closed, when the program's folder was not found; then the text is only shown.
void app::report_startup_error(std::string_view text) {
    splash_.reset();
    if (log_.is_open()) log_.write_error(text);
    quorin::report_error(text);
}

// The order matters: find_resources opens the log that the other steps write to, and the claim
// comes before the services, so a start that hands its files over creates no window.
app::start app::start_up() {
    find_resources();
    log_identity(log_);
    if (!check_display(log_)) return start::failed;
    log_.puts("\r\nMemory manager initialized.\r\n\r\n");
    log_memory_statistics(log_);
    log_.puts("\r\n");
    log_folders(log_);
    if (!claim_single_instance()) return start::handed_over;
    // After the claim, so that a start which hands over does not touch the saves of the running
    // instance.
    quorin::remove_abandoned_saves();

    start_services();
    create_main_window();
    show_main_window();
    finish_log();
    // Last, when the window is there to open files in. on_notify still ignores a pass until
    // InitInstance has set started_, after this function returns.
    quorin::idle_notifier().add_listener(this);
    quorin::request_idle_pass();
    return start::running;
}

// The folder is looked up before the log is opened. The identity is given out as a pointer to a
// member, which stays valid until the destructor clears it.
void app::find_resources() {
    const quorin::pathspec folder = find_app_folder();
    log_.open(startup_log_path(), "wb");
    adopt_app_folder(folder);

    if (!identity_.has_identity_folder()) throw quorin::text_error("identity resources unavailable");
    quorin::set_message_caption(identity_.text(quorin::identity_text::app_title_short));
    set_app_identity(&identity_);
}

// False when another instance has taken our files, which is no error.
bool app::claim_single_instance() {
    try {
        single_instance_.claim("Mesaform", command_line_.arguments_to_hand_over());
        return true;
    } catch (const quorin::general_error&) {
        // With a file on the command line, the error counts as a hand-over and the start ends as
        // handed_over. Without one there was nothing to hand over, so the error goes on to
        // InitInstance and the start fails.
        if (command_line_.files_to_open.empty()) throw;
        return false;
    }
}

void app::start_services() {
    log_.puts("Command line parsed.\r\n");
    log_.puts("Splash screen enabled.\r\n");
    log_.puts("Windows registry directory set.\r\n");
    app_globals::init_raster_formats(log_);

    // Without show_splash the pointer stays null, and app_globals::initialize below is passed
    // null.
    if (command_line_.show_splash) splash_ = splash_window::show_new();
    log_.puts("Starting splash screen display.\r\n");

    quorin::register_clipboard_format("quorin_elev");
    log_.puts("Clipboard formats registered.\r\n\r\n");
    quorin::hf_formats::instance();  // registers the GDAL drivers of its formats, which the list then shows
    log_gdal_drivers(log_);
    app_globals::initialize(log_, splash_.get());
    log_.puts("Global variables initialized.\r\n\r\n");

    check_numlock(log_, command_line_.server_mode);
    // The app now hears of changed bitmap sources, and on_notify reloads them in all views. The
    // destructor ends this, also when a later step of start-up fails.
    quorin::shared_bitmaps().add_listener(this);
    log_.puts("\r\nConnection to shared bitmap system established.\r\n");
    log_.puts("Windows 3D controls enabled.\r\n");
    log_.puts("Standard registry values loaded.\r\n");
}

// Commands are registered before the window is constructed. The tool is selected and the window
// made known to single_instance_ only once it exists.
void app::create_main_window() {
    add_all_commands(quorin::commands());
    log_.puts("MFC document templates registered.\r\n");
    log_tracked_memory(log_);

    window_ = std::make_unique<app_window>();
    log_.printf("Application window %p created.\r\n", static_cast<void*>(window_.get()));
    log_.puts("Application window loaded.\r\n");
    log_.puts("Drag and drop enabled for application window.\r\n");
    toolbox().reselect_tool();
    log_.puts("Default tool established.\r\n");

    single_instance_.set_main_window(window_.get());
    log_.puts("ShellOpen enabled.\r\n");
}

void app::show_main_window() {
    // In server mode a splash stays up through this step, and InitInstance removes it at the end.
    if (!command_line_.server_mode) {
        log_.puts("Processing command-line arguments.\r\n");
        // Has to come before the reset, which destroys the splash; the main window is shown only
        // after both.
        if (splash_) splash_->stay_for_minimum_time();
        splash_.reset();
        log_.puts("Hiding splash screen.\r\n");
    }
    log_.puts("About to show application window.\r\n");
    window_->show();
    // Without a window manager nobody else gives the window the keyboard, and the first keys would go nowhere.
    window_->activateWindow();
    log_.puts("Application window shown.\r\n");
    log_.puts("Application window updated.\r\n");

    set_status_text("Checking OpenGL driver capabilities...");
    log_opengl(log_);
    set_status_text("_");
    log_.puts("Status bar text reset.\r\n");
    // Needs the finished window, as the menu is built into it.
    build_tools_menu(*window_);
    log_.puts("Tools menu updated.\r\n");
}

void app::finish_log() {
    log_default_files(log_);
    quorin::shared_bitmaps().report(log_);
    log_.puts("\r\n");
    log_tracked_memory(log_);
    log_.puts("\r\n");
    log_memory_statistics(log_);
    // Counted from the top of InitInstance and rounded to whole seconds: 2.4 is logged as 2, 2.6
    // as 3.
    const double seconds = std::round(quorin::seconds_since_start() - start_time_);
    log_.printf("\r\nElapsed time: %s\r\n", quorin::format_duration(seconds, true).c_str());
    // Only the text is written here; InitInstance closes the log, as it does after a failure.
    log_.puts("\r\nApp startup okay, closing logfile.\r\n");
}

}  // namespace mesaform
