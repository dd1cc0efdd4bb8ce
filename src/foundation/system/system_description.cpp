/*
 * Asks uname, the password database and /proc/cpuinfo afresh on each call, keeping nothing here
 * between calls.
 */
#include "foundation/system/system_description.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string_view>

#include "foundation/system/processors.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

// When uname fails, callers get zeroed names, so each field reads as an empty string.
utsname system_names() {
    utsname names{};
    return uname(&names) == 0 ? names : utsname{};
}

}  // namespace

std::string machine_id() {
    return system_names().nodename;
}

std::string user_id() {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 16384> texts{};
    getpwuid_r(geteuid(), &entry, texts.data(), texts.size(), &found);
    // pw_name points into texts, so it has to become the returned string before this function
    // ends. No entry, or a failed lookup, leaves found null.
    return found ? found->pw_name : "";
}

std::string cpu_id() {
    const bool is_amd64 = std::string_view(system_names().machine) == "x86_64";
    return format_text("%s %s; No. of CPUs: %d/%d", is_amd64 ? "AMD64" : "Unknown", cpu_feature_text().c_str(),
                       active_processor_count(), total_processor_count());
}

std::string cpu_desc() {
    std::ifstream processors("/proc/cpuinfo");
    for (std::string line; std::getline(processors, line);) {
        // Without a colon, find gives npos and npos + 1 wraps to 0, so the whole line would be
        // kept.
        if (line.starts_with("model name")) return trim(line.substr(line.find(':') + 1));
    }
    return "N/A";
}

std::string system_id() {
    const utsname names = system_names();
    return format_text("%s %s build %s", names.sysname, names.release, names.version);
}

}  // namespace quorin
