/*
 * Writes error lines and a memory report to logs. The report reads /proc/meminfo into a map and
 * looks its figures up by label, colon included.
 */
#include "foundation/logging/logging_file.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "foundation/files/folders.h"
#include "foundation/text/number_text.h"

namespace quorin {

void logging_file::write_error(std::string_view text) {
    // The view need not end in a null, hence the copy; passing it through %s keeps percent signs
    // in the text literal.
    printf("*** ERROR: %s\r\n", std::string(text).c_str());
}

}  // namespace quorin

namespace mesaform {
namespace {

// The kernel's figures in bytes, by their label.
std::map<std::string, std::uint64_t> memory_figures() {
    std::map<std::string, std::uint64_t> figures;
    std::ifstream file("/proc/meminfo");
    std::string label;
    // Stops at the first line that is not a label and a number. If the file cannot be opened, the
    // map stays empty.
    for (std::uint64_t kilobytes = 0; file >> label >> kilobytes;) {
        figures[label] = kilobytes * 1024;
        file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return figures;
}

}  // namespace

quorin::pathspec startup_log_path() {
    return quorin::user_file("~appinit.log");
}

void log_memory_statistics(quorin::diskfile& log) {
    auto figures = memory_figures();
    // A missing label reads as 0, because operator[] inserts it.
    const auto size_of = [&](const char* label) { return quorin::format_byte_count(figures[label], 10, 2, ','); };
    const std::uint64_t total = figures["MemTotal:"];
    // Multiplying before the integer division keeps the percentage: 8 GB in total with 2 GB
    // available gives 600 / 8 = 75.
    const int load = total == 0 ? 0 : static_cast<int>((total - figures["MemAvailable:"]) * 100 / total);

    log.printf("Memory statistics:\r\n");
    log.printf("       Percentage memory used: %d%%\r\n", load);
    log.printf("        Total physical memory:  %s\r\n", size_of("MemTotal:").c_str());
    log.printf("    Available physical memory:  %s\r\n", size_of("MemAvailable:").c_str());
    log.printf("                 VM file size:  %s\r\n", size_of("SwapTotal:").c_str());
    log.printf("                 Available VM:  %s\r\n", size_of("SwapFree:").c_str());
}

}  // namespace mesaform
