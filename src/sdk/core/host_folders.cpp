#include "sdk/core/host_folders.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/pathspec.h"

namespace mesaform::sdk {
namespace {

// The program keeps its few settings outside the preferences in $XDG_CONFIG_HOME/mesaform/mesaform.ini.
std::string settings_file_path() {
    if (const char* const config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/mesaform/mesaform.ini";
    if (const char* const home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/mesaform/mesaform.ini";
    return {};
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A value as the INI format stores it: maybe in quotes, with backslash escapes, a leading "@" doubled.
std::string unquoted(std::string_view value) {
    if (value.starts_with("@@")) value.remove_prefix(1);
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (quoted) value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (const char escaped = value[++i]) {
            case 't': text += '\t'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            default: text += escaped;
        }
    }
    return text;
}

std::optional<std::string> startup_folder() {
    quorin::diskfile file;
    try {
        file.open(settings_file_path(), "rb");
    } catch (const quorin::exception&) {
        return std::nullopt;
    }
    bool in_section = false;
    while (const auto line = file.read_raw_line()) {
        const std::string_view text = trimmed(*line);
        if (text.starts_with('[')) {
            in_section = text == "[Startup]";
        } else if (in_section && text.starts_with("Dir") && trimmed(text.substr(3)).starts_with('=')) {
            return unquoted(trimmed(trimmed(text.substr(3)).substr(1)));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string host_docs_folder() {
    const auto folder = startup_folder();
    if (!folder || folder->empty()) throw quorin::code_error{0};
    std::string docs = *folder;
    if (!docs.ends_with('/')) docs += '/';
    docs += "docs";
    if (docs.size() > quorin::pathspec::max_length) throw quorin::code_error{0};
    return docs;
}

}  // namespace mesaform::sdk
