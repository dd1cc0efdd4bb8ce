// Making, copying and removing files and folders.
#pragma once

#include <string_view>

#include "foundation/files/pathspec.h"

namespace quorin {

bool folder_exists(std::string_view path);

// Makes the folder and those that lead to it. A failure is tried twice more, two seconds apart.
bool make_folders(std::string_view path);

// Whether the folder is gone afterwards. Links are removed, never followed. A subfolder whose name begins with a dot is
// spared, and the folders that lead to it with it.
bool remove_folder_tree(std::string_view folder);

// Sets the current folder of the process.
bool change_folder(std::string_view path);

// A folder for temporary files that nobody but this user can enter. Throws filesystem_exception.
pathspec temp_folder();

// The first unused name of ~0, ~1, ... in the folder; an empty one means the temporary folder.
pathspec make_numbered_name(const pathspec& folder = {}, std::string_view extension = {});

// Errors of the source pass through. An old destination stays until the copy is whole: one that can't be replaced is a
// cant_create_file, and a copy that can't be written a cant_write_file with the system's reason.
void copy_file(const pathspec& source, const pathspec& destination);

}  // namespace quorin
