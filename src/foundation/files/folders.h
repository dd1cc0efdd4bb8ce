// Where the program's own files lie.
//
// The application folder holds what ships with the program and is only read. Whatever the program writes or the user
// edits lies in the user folder, and is looked for there first.
#pragma once

#include <string_view>

#include "foundation/files/pathspec.h"

namespace quorin {

// share/mesaform beside the folder of the running executable.
pathspec installed_app_folder();

// The installed one, unless start-up has set another. Setting an empty path returns to the installed one.
pathspec app_folder();
void set_app_folder(const pathspec& folder);
bool is_in_app_folder(const pathspec& path);

inline pathspec resource_folder() {
    return app_folder() / "res";
}
inline pathspec identity_folder() {
    return resource_folder() / "identity";
}

// $XDG_DATA_HOME/mesaform. It need not exist yet.
pathspec user_folder();

// Where to write a file of the user folder, such as "prefs.dat" or "cache/x". The folders that lead to it are made;
// when they cannot be, opening the file says so.
pathspec user_file(std::string_view name);

// Where to read a file: the user's own when there is one, else the application folder's, whether or not that exists.
pathspec user_or_app_file(std::string_view name);

}  // namespace quorin
