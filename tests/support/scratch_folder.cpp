/*
 * Makes uniquely named temporary folders, and points the environment at one of them for as long as
 * a private_home lives. Both kinds of object undo their work in the destructor.
 */
#include "support/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace test {

scratch_folder::scratch_folder() {
    std::string name = (fs::temp_directory_path() / "mesaform-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the string must be writable.
    if (!mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), name);
    path_ = name;
}

scratch_folder::~scratch_folder() {
    std::error_code ignored;
    // With the error code remove_all reports a failure without throwing, which a destructor must
    // not do.
    fs::remove_all(path_, ignored);
}

std::string scratch_folder::write(std::string_view name, std::string_view bytes) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
}

std::string scratch_folder::read(std::string_view name) const {
    std::ifstream file(path_ / name, std::ios::binary);
    if (!file) throw std::system_error(errno, std::generic_category(), path(name));
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

private_home::private_home() {
    for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* was = std::getenv(variable);
        // Unset and set to nothing are kept apart, so that the destructor can unset what was not
        // there.
        previous_.emplace_back(variable, was ? std::optional<std::string>(was) : std::nullopt);
        const std::string folder = root_.path(variable);
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
        // Once TMPDIR is set, each later scratch_folder lies inside root_, which was itself made
        // under the old value.
        setenv(variable, folder.c_str(), 1);
    }
}

private_home::~private_home() {
    for (const auto& [variable, value] : previous_) {
        if (value) {
            setenv(variable.c_str(), value->c_str(), 1);
        } else {
            unsetenv(variable.c_str());
        }
    }
}

}  // namespace test
