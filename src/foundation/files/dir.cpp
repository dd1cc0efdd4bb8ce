#include "foundation/files/dir.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "foundation/errors/exceptions.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/pathspec.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t max_name_length = 254;

bool sorts_before(const dir::entry& a, const dir::entry& b) {
    const int order = compare_nocase(a.name, b.name);
    return order != 0 ? order < 0 : a.name < b.name;
}

}  // namespace

bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;
    std::string escaped;
    for (const char c : pattern) {
        if (c == '[' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return ::fnmatch(escaped.c_str(), std::string(name).c_str(), FNM_CASEFOLD) == 0;
}

bool filter_claims_extension(std::string_view patterns, std::string_view extension) {
    if (extension.empty()) return false;
    for (std::string_view rest = patterns; !rest.empty();) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view pattern = rest.substr(0, end);
        if (pattern.starts_with("*.") && equals_nocase(pattern.substr(2), extension)) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

void dir::scan(std::string_view folder, std::string_view pattern) {
    if (!folder_exists(folder)) throw folder_not_found(folder);
    clear();
    std::error_code error;
    for (fs::directory_iterator next(native_path(folder), error), end; !error && next != end; next.increment(error)) {
        std::error_code ignored;
        entry found{next->path().filename().string(), !next->is_directory(ignored)};
        const bool hidden_folder = !found.is_file && found.name.starts_with('.');
        if (!hidden_folder && found.name.size() <= max_name_length && matches_pattern(found.name, pattern))
            entries_.push_back(std::move(found));
    }
    std::ranges::sort(entries_, sorts_before);
}

}  // namespace quorin
