/*
 * Finds the program's folder, verifies what it contains, and checks the display and the NumLock
 * key. adopt_app_folder() makes a folder current for the whole program, and the resource checks
 * then resolve their names against it. A folder that fails ends in an exception, an inadequate
 * display in a question to the user, and NumLock being off in no more than a message.
 */
#include "app/startup/startup_checks.h"

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/folders.h"
#include "foundation/text/format_text.h"
#include "platform/desktop/registry.h"
#include "platform/input/lock_keys.h"
#include "platform/screen/display_traits.h"
#include "settings/prefs.h"

namespace mesaform {
namespace {

// Stops at the first missing item, so the user gets one message from here however many are absent.
bool check_resources() {
    for (const char* name : {"common_hf_res.txt", "tips.txt", "colormaps.txt"}) {
        if ((quorin::app_folder() / name).exists()) continue;
        quorin::report_error(quorin::format_text("The resource file \"%s\" is missing.", name));
        return false;
    }
    for (const char* name : {"res", "plugins", "plugins/shaders"}) {
        if (quorin::folder_exists(quorin::app_folder() / name)) continue;
        quorin::report_error(quorin::format_text("The resource folder \"%s\" is missing.", name));
        return false;
    }
    return true;
}

// Pointing a library at a folder without its data would hide the system's.
void use_own_library_data() {
    if ((proj_data_folder() / "proj.db").exists()) {
        // The named string keeps the pointer in search_paths valid during the call, and the null
        // pointer ends the list.
        const std::string folder = proj_data_folder().native();
        const char* const search_paths[] = {folder.c_str(), nullptr};
        OSRSetPROJSearchPaths(search_paths);
    }
    if ((gdal_data_folder() / "stateplane.csv").exists())
        CPLSetConfigOption("GDAL_DATA", gdal_data_folder().native().c_str());
}

}  // namespace

quorin::pathspec find_app_folder() {
    quorin::registry_key key;
    if (key.open("Startup") == quorin::registry_result::unreadable) throw quorin::registry_error();
    const auto stored = key.query("Dir");
    // Without a stored value the installed folder is used. A value that is stored but empty or too
    // long is an error and does not fall back to it.
    if (!stored) return quorin::installed_app_folder();
    if (stored->empty() || stored->size() > quorin::pathspec::max_length) throw quorin::registry_error();
    return *stored;
}

void adopt_app_folder(const quorin::pathspec& folder) {
    // Must come first, because check_resources() looks under app_folder(). If the check fails, the
    // folder stays set, and the exception follows two error messages.
    quorin::set_app_folder(folder);
    if (!check_resources()) {
        quorin::report_error("application startup directory is invalid.");
        throw quorin::filesystem_exception();
    }
    use_own_library_data();
}

quorin::pathspec proj_data_folder() {
    return quorin::resource_folder() / "PROJ4data";
}

quorin::pathspec gdal_data_folder() {
    return quorin::resource_folder() / "GDALdata";
}

// Gives false only if the display is inadequate and the user does not answer yes.
bool check_display(quorin::diskfile& log) {
    log.puts("Starting to check display hardware.\r\n");
    if (quorin::display_is_adequate()) {
        log.puts("Display hardware adequate.\r\n");
        return true;
    }
    log.puts("Display hardware inadequate.\r\n");
    const bool proceed = quorin::ask_question(
                             "This program requires a 16-bit or higher-quality display setting for normal "
                             "operation.\n\nProceed anyway?",
                             quorin::question_kind::yes_no) == quorin::answer::yes;
    log.puts(proceed ? "Display hardware accepted.\r\n" : "Display hardware declined.\r\n");
    return proceed;
}

void check_numlock(quorin::diskfile& log, bool server_mode) {
    const bool is_on = quorin::read_lock_keys().num;
    log.puts("Checking NumLock keydown status:\r\n");
    log.printf("    NumLock key is %sactive.\r\n", is_on ? "" : "in");
    // The order decides what is logged: a disabled warning hides the other cases, and server mode
    // is tested before the key so that no message box opens there. With the warning enabled and
    // NumLock on outside server mode, nothing more is written.
    if (!preferences().warn_about_numlock) {
        log.puts("    User alert disabled in preferences.\r\n");
    } else if (server_mode) {
        log.puts("    Running in server mode; check unnecessary.\r\n");
    } else if (!is_on) {
        log.puts("    Alerting user.\r\n");
        quorin::message_box(
            "The NumLock indicator is off. Keyboard-based 3D scene navigation will not be fully available "
            "unless it is turned on.\n\nYou can disable this message in File/Preferences/Advanced/User Interface.",
            quorin::message_kind::warning);
    }
}

}  // namespace mesaform
