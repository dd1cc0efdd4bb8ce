// Temporary folders for tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

// A new, empty folder that goes away with this object.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    std::string path() const { return path_.string(); }
    std::string path(std::string_view name) const { return (path_ / name).string(); }

    // Makes the file, and the folders that lead to it. Returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// Keeps the process away from the user's own files: the XDG folders and TMPDIR lie in a scratch folder. The folders
// that were set before come back with the end of this object.
class private_home {
public:
    private_home();
    ~private_home();
    private_home(const private_home&) = delete;
    private_home& operator=(const private_home&) = delete;

private:
    scratch_folder root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

}  // namespace test
