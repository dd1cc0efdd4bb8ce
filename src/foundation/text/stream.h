// Where a description goes, line by line: into a string, say, or a text file.
#pragma once

#include <string_view>

namespace quorin {

class stream {
public:
    virtual ~stream() = default;

    virtual void put(std::string_view text) = 0;
    virtual void end_line() = 0;

    [[gnu::format(printf, 2, 3)]] void put_line(const char* format, ...);
};

}  // namespace quorin
