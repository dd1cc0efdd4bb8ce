// Hands URLs, files and folders to other programs. Nothing here goes through a shell or waits for the program, and
// what the programs print goes nowhere; each function returns whether it was started.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorin {

// With the program that the desktop has for it. A text that begins with "/" is a path, anything else a URL. The
// desktop's opener may start and then find nothing to open it with: that calls `on_failure` later, from the event
// loop.
bool open_with_desktop(std::string_view url_or_path, std::function<void()> on_failure = {});

// Shows a folder in the desktop's file manager, through the same opener. False when it could not be started.
bool open_folder_with_desktop(std::string_view folder);

// With a browser of the user's choice. `arguments` is split at blanks outside double quotes, and the URL follows as one
// argument of its own.
bool open_with_program(std::string_view program, std::string_view arguments, std::string_view url);

// A program, with `arguments` split as above, in `folder` (the current one when it is empty). A program named with a
// slash is a path, and a relative one lies in that folder; a bare name is looked for along PATH. When it cannot be
// started, `reason` says why in the system's words.
bool start_program(std::string_view program, std::string_view arguments, std::string_view folder, std::string& reason);

}  // namespace quorin
