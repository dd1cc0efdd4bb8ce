// View files (*.mvw), which hold a view's whole set-up.
#pragma once

#include <string_view>

#include "foundation/files/pathspec.h"

namespace mesaform {

class view;

inline constexpr std::string_view view_file_extension = "mvw";

// Makes `path` the view's file. A failure throws, and leaves the old file whole.
void write_view_file(view& source, const quorin::pathspec& path);

// A foreign or damaged file throws. One from a newer program is reported, and false is returned. Either way the view
// stays as it was.
bool read_view_file(view& target, const quorin::pathspec& path);

// The same, but a file that was read becomes the view's file. For Set To, Revert and a dropped file.
bool set_view_to_file(view& target, const quorin::pathspec& path);

// The file beside the document, else the default one, if either exists. Whether one was read.
bool read_initial_view_file(view& target);

}  // namespace mesaform
