/*
 * Formats printf-style arguments into one string and hands it to the derived class: put() first,
 * then end_line().
 */
#include "foundation/text/stream.h"

#include <cstdarg>
#include <string>

#include "foundation/text/format_text.h"

namespace quorin {

void stream::put_line(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const std::string line = vformat_text(format, arguments);
    va_end(arguments);
    put(line);
    end_line();
}

}  // namespace quorin
