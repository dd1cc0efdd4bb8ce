#include "foundation/text/report_stream.h"

namespace quorin {

// The columns part at the last gap that follows a colon or is wider than one space. The indent is no gap.
void report_stream::put(std::string_view line) {
    constexpr auto none = std::string_view::npos;
    for (std::size_t gap_end = line.rfind(' '); gap_end != none;) {
        const std::size_t before = line.find_last_not_of(' ', gap_end);
        if (before == none || before == 0) break;
        if (line[before] == ':' || gap_end - before > 1) {
            text_.append(line.substr(0, before + 1)).append("\t").append(line.substr(gap_end + 1));
            return;
        }
        gap_end = line.rfind(' ', before);
    }
    text_ += line;
}

}  // namespace quorin
