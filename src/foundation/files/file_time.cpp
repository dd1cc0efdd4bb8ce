#include "foundation/files/file_time.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

std::uint64_t ticks_since_1601(const statx_timestamp& time) {
    constexpr std::uint64_t seconds_from_1601_to_1970 = 11'644'473'600;
    constexpr std::uint64_t ticks_per_second = 10'000'000;
    return (time.tv_sec + seconds_from_1601_to_1970) * ticks_per_second + time.tv_nsec / 100;
}

}  // namespace

void file_time::read(const pathspec& path) {
    struct statx status {};
    if (::statx(AT_FDCWD, path.native().c_str(), 0, STATX_BTIME | STATX_ATIME | STATX_MTIME, &status) != 0)
        throw filesystem_exception();
    last_write = ticks_since_1601(status.stx_mtime);
    last_access = ticks_since_1601(status.stx_atime);
    creation = status.stx_mask & STATX_BTIME ? ticks_since_1601(status.stx_btime) : last_write;
}

std::string file_time::write_time_text() const {
    return format_text("%u_%u", static_cast<std::uint32_t>(last_write >> 32), static_cast<std::uint32_t>(last_write));
}

bool file_monitor::set_file(const pathspec& path) {
    path_ = path;
    const auto now = current_times();
    times_ = now.value_or(file_time());
    return now.has_value();
}

bool file_monitor::has_changed(bool& error) {
    const auto now = current_times();
    if (now && now->same_write_time(times_)) return false;
    if (now) times_ = *now;
    error = !now;
    return true;
}

std::optional<file_time> file_monitor::current_times() const {
    try {
        return file_time(path_);
    } catch (const filesystem_exception&) {
        return std::nullopt;
    }
}

}  // namespace quorin
