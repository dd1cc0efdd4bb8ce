// printf into a string of whatever length it takes.
#pragma once

#include <cstdarg>
#include <string>

namespace quorin {

[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string vformat_text(const char* format, std::va_list arguments);

}  // namespace quorin
