/*
 * Keeps one list of paths in memory and mirrors it to the profile. A change goes through
 * store_list, which rewrites the stored section and then updates which menu commands show. The ids
 * and visibility of those commands depend on a position in the list, not on a path.
 */
#include "app/files/recent_files.h"

#include <QAction>

#include "platform/desktop/registry.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

std::string section() {
    return quorin::versioned_section("Recent File List");
}

std::string entry_name(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

std::vector<std::string> read_list() {
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < recent_file_count; ++index) {
        if (auto path = quorin::profile_text(section(), entry_name(index))) paths.push_back(std::move(*path));
    }
    return paths;
}

std::vector<std::string>& list() {
    static std::vector<std::string> paths = read_list();
    return paths;
}

void store_list() {
    // Entries are numbered by position, so after a removal the old last entry would linger if the
    // section were not emptied first.
    quorin::remove_profile_section(section());
    for (std::size_t index = 0; const std::string& path : list())
        quorin::write_profile_text(section(), entry_name(index++), path);
    show_recent_files();
}

}  // namespace

void read_recent_files() {
    list() = read_list();
}

std::vector<std::string> recent_files() {
    return list();
}

void remember_recent_file(const std::string& path) {
    // Erasing first moves a known path to the front instead of listing it twice.
    std::erase(list(), path);
    list().insert(list().begin(), path);
    // The list held at most nine before the insertion, so dropping one is enough.
    if (list().size() > recent_file_count) list().pop_back();
    store_list();
}

void forget_recent_file(const std::string& path) {
    if (std::erase(list(), path)) store_list();
}

std::string abbreviated_path(std::string_view path) {
    constexpr std::size_t longest = 30;
    constexpr std::string_view ellipsis = "...";
    if (path.size() <= longest) return std::string(path);
    // A 40-character path is searched from index 13, so at most 27 characters follow the dots.
    // With no slash there, the bare file name is returned whole.
    const std::size_t cut = path.find('/', path.size() - (longest - ellipsis.size()));
    if (cut == path.npos) return std::string(path.substr(path.rfind('/') + 1));
    return std::string(ellipsis).append(path.substr(cut));
}

std::vector<std::string> recent_file_command_ids() {
    std::vector<std::string> ids;
    for (std::size_t number = 1; number <= recent_file_count; ++number)
        ids.push_back("file.recent_" + std::to_string(number));
    return ids;
}

void show_recent_files() {
    for (std::size_t index = 0; const std::string& id : recent_file_command_ids()) {
        quorin::commands().action(id)->setVisible(index++ < list().size());
    }
}

}  // namespace mesaform
