/*
 * Tells where the program's files lie, starting from two roots: the application folder and the
 * user folder. The first is derived from the executable once and cached, unless set_app_folder has
 * stored another path in the function's static. The second is worked out from the environment at
 * each call. user_or_app_file joins the two, trying the user's copy before the shipped one.
 */
#include "foundation/files/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

pathspec& chosen_app_folder() {
    static pathspec folder;
    return folder;
}

// Empty when the system does not tell where the executable is.
const std::string& installed_folder_text() {
    static const std::string text = [] {
        std::error_code error;
        // With /opt/m/bin/app as the executable, the two parent_path steps give /opt/m, and the
        // result is /opt/m/share/mesaform.
        const fs::path executable = fs::read_symlink("/proc/self/exe", error);
        return error ? std::string() : (executable.parent_path().parent_path() / "share/mesaform").string();
    }();
    return text;
}

// Relative paths in these variables count as not set.
const char* folder_variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '/' ? value : nullptr;
}

pathspec home_folder() {
    if (const char* home = folder_variable("HOME")) return home;
    if (const passwd* user = ::getpwuid(::geteuid())) return user->pw_dir;
    throw filesystem_exception();
}

}  // namespace

pathspec installed_app_folder() {
    if (installed_folder_text().empty()) throw filesystem_exception();
    return installed_folder_text();
}

pathspec app_folder() {
    return chosen_app_folder().empty() ? installed_app_folder() : chosen_app_folder();
}

void set_app_folder(const pathspec& folder) {
    chosen_app_folder() = folder;
}

// Compares text only, so links and ".." are not resolved. The added "/" keeps /opt/resx/a out of
// /opt/res, and the folder itself does not count as inside.
bool is_in_app_folder(const pathspec& path) {
    const std::string folder = chosen_app_folder().empty() ? installed_folder_text() : chosen_app_folder().native();
    return !folder.empty() && path.native().starts_with(folder + '/');
}

pathspec user_folder() {
    const char* data_home = folder_variable("XDG_DATA_HOME");
    return (data_home ? pathspec(data_home) : home_folder() / ".local/share") / "mesaform";
}

pathspec user_file(std::string_view name) {
    const pathspec path = user_folder() / name;
    std::error_code ignored;
    fs::create_directories(path.parent().native(), ignored);
    return path;
}

pathspec user_or_app_file(std::string_view name) {
    const pathspec own = user_folder() / name;
    return own.exists() ? own : app_folder() / name;
}

}  // namespace quorin
