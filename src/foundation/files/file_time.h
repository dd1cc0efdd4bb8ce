// When a file was written, and whether it has been written since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/files/pathspec.h"

namespace quorin {

// The time stamps of a file, in units of 100 ns since 1601.
struct file_time {
    file_time() = default;
    explicit file_time(const pathspec& path) { read(path); }

    void read(const pathspec& path);  // throws filesystem_exception
    bool same_write_time(const file_time& other) const { return last_write == other.last_write; }

    // The high and low halves of the write time, as in "1_2". Cache files are named by it.
    std::string write_time_text() const;

    std::uint64_t creation = 0;  // the write time where the file system keeps none
    std::uint64_t last_access = 0;
    std::uint64_t last_write = 0;
};

// Notices that another program has written a file.
class file_monitor {
public:
    // Whether the file's times could be read.
    bool set_file(const pathspec& path);
    const pathspec& path() const { return path_; }

    // True once after each write. While the file is missing it is true every time, with `error` set; an unchanged file
    // leaves `error` alone.
    bool has_changed(bool& error);

private:
    std::optional<file_time> current_times() const;

    pathspec path_;
    file_time times_;
};

}  // namespace quorin
