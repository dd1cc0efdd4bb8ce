/*
 * Records the state of each watched file and compares it again on destruction, so a file must be
 * watched before writing to it begins.
 */
#include "images/io/partial_output.h"

#include <sys/stat.h>
#include <unistd.h>

namespace quorin {

partial_output::~partial_output() {
    for (const auto& [path, before] : watched_) {
        // A file that was absent before has no earlier state, so it counts as changed. One that is
        // absent now is skipped.
        const auto now = state_of(path);
        if (now && now != before) ::unlink(path.c_str());
    }
}

void partial_output::watch(const pathspec& path) {
    watched_.push_back({path.native(), state_of(path.native())});
}

std::optional<partial_output::file_state> partial_output::state_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return file_state{status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

}  // namespace quorin
