// Clears up after a write that fails: of the files it watches, it removes those that have been made or changed since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/files/pathspec.h"

namespace quorin {

class partial_output {
public:
    partial_output() = default;
    ~partial_output();
    partial_output(const partial_output&) = delete;
    partial_output& operator=(const partial_output&) = delete;

    void watch(const pathspec& path);
    void keep() { watched_.clear(); }  // the write has succeeded

private:
    struct file_state {
        std::uint64_t inode;
        std::int64_t size;
        std::int64_t write_seconds;
        std::int64_t write_nanoseconds;

        bool operator==(const file_state&) const = default;
    };

    struct watched_file {
        std::string path;
        std::optional<file_state> before;
    };

    static std::optional<file_state> state_of(const std::string& path);  // nothing unless it is a plain file

    std::vector<watched_file> watched_;
};

}  // namespace quorin
