/*
 * Formats log lines and hands out the one command log, which is constructed on first use.
 */
#include "foundation/logging/command_log.h"

#include <cstdarg>
#include <string>

#include "foundation/text/format_text.h"

namespace quorin {

void CLogFile::write_message(const char* format, ...) {
    if (!is_open()) return;
    std::string line_format = format;
    // Only the format's end counts: "Saved\n" becomes "Saved\r\n", but a newline inside an
    // argument stays.
    if (line_format.ends_with('\n') && !line_format.ends_with("\r\n"))
        line_format.insert(line_format.size() - 1, 1, '\r');

    std::va_list arguments;
    va_start(arguments, format);
    const std::string text = vformat_text(line_format.c_str(), arguments);
    va_end(arguments);
    puts(text);
    flush();
}

CCmdLogFile& command_log() {
    static CCmdLogFile log;
    return log;
}

}  // namespace quorin
