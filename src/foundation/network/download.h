// Fetches a file over HTTP, HTTPS or FTP.
#pragma once

#include <functional>

#include "foundation/files/pathspec.h"
#include "foundation/network/url.h"

namespace quorin {

class progress_reporter;

// Copies the resource to `destination` and returns the local file: the destination, or for a "file" URL the file that
// it names, which is not copied.
//
// The user cancels through `progress`, which throws, or through `escape_pressed`, which is asked whenever there is no
// fraction to report. Both are called on this thread only.
//
// Throws file_not_found if the server has no such resource, and network_exception for every other failure and for a
// cancel. What had arrived by then stays in the destination.
pathspec download_url(const url& source, const pathspec& destination, progress_reporter* progress,
                      const std::function<bool()>& escape_pressed = {});

}  // namespace quorin
