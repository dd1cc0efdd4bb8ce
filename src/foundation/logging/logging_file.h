// The start-up log, which shows how far start-up got. Its lines are written with printf and carry their own "\r\n".
#pragma once

#include <string_view>

#include "foundation/files/diskfile.h"

namespace quorin {

class logging_file : public diskfile {
public:
    logging_file() : diskfile(as_log{}) { set_flush_after_write(true); }

    void write_error(std::string_view text);
};

}  // namespace quorin

namespace mesaform {

// ~appinit.log in the user folder. Each start replaces it.
quorin::pathspec startup_log_path();

void log_memory_statistics(quorin::diskfile& log);

}  // namespace mesaform
