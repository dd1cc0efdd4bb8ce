// The command log, where menu commands, dialog values and document reads and writes are noted while the user wants it.
#pragma once

#include "foundation/files/diskfile.h"

namespace quorin {

class CLogFile : public diskfile {
public:
    CLogFile() : diskfile(as_log{}) {}

    // Writes and flushes, with "\r\n" for a "\n" that ends the format. Does nothing while the log is closed, so callers
    // need not ask.
    [[gnu::format(printf, 2, 3)]] void write_message(const char* format, ...);
};

class CCmdLogFile : public CLogFile {};

// Closed until the user switches logging on.
CCmdLogFile& command_log();

}  // namespace quorin
