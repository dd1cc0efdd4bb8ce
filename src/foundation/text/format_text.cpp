/*
 * Prints twice, first to measure the length and then to fill a string of that size.
 */
#include "foundation/text/format_text.h"

#include <cstdio>

namespace quorin {

std::string format_text(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = vformat_text(format, arguments);
    va_end(arguments);
    return text;
}

std::string vformat_text(const char* format, std::va_list arguments) {
    std::va_list for_measuring;
    // vsnprintf uses up its argument list, so the measuring call gets a copy.
    va_copy(for_measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, for_measuring);
    va_end(for_measuring);
    if (length <= 0) return {};

    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra byte is the string's own terminator, over which vsnprintf writes its zero.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

}  // namespace quorin
