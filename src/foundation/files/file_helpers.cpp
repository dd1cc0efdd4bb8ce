#include "foundation/files/file_helpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/safe_save.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

constexpr int folder_attempts = 3;
constexpr std::chrono::seconds folder_retry_wait{2};
constexpr int private_folder_attempts = 100;

// The folders are walked by their real names, in which a backslash separates nothing.
bool remove_tree(const fs::path& folder) {
    std::error_code error, ignored;
    for (fs::directory_iterator next(folder, error), end; !error && next != end; next.increment(error)) {
        if (!fs::is_directory(next->symlink_status(ignored)))
            fs::remove(next->path(), ignored);
        else if (!next->path().filename().string().starts_with('.'))
            remove_tree(next->path());
    }
    return fs::remove(folder, ignored);
}

bool claim_private_folder(const std::string& path) {
    ::mkdir(path.c_str(), S_IRWXU);
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & ACCESSPERMS) == S_IRWXU;
}

bool same_file(const pathspec& a, const pathspec& b) {
    std::error_code ignored;
    return a == b || fs::equivalent(a.native(), b.native(), ignored);
}

void copy_contents(diskfile& from, diskfile& to) {
    while (from.remaining() > 0)
        to.puts(from.read_bytes(std::min<std::size_t>(from.remaining(), diskfile::piece_size)));
}

}  // namespace

bool folder_exists(std::string_view path) {
    std::error_code ignored;
    return fs::is_directory(native_path(path), ignored);
}

bool make_folders(std::string_view path) {
    if (path.empty()) return true;
    for (int attempt = 1;; ++attempt) {
        std::error_code ignored;
        fs::create_directories(native_path(path), ignored);
        if (folder_exists(path)) return true;
        if (attempt == folder_attempts) return false;
        std::this_thread::sleep_for(folder_retry_wait);
    }
}

bool remove_folder_tree(std::string_view folder) {
    if (!folder_exists(folder)) return true;
    std::string path = native_path(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();  // with it, a link would pass for its target
    std::error_code ignored;
    return fs::is_symlink(path, ignored) ? fs::remove(path, ignored) : remove_tree(path);
}

bool change_folder(std::string_view path) {
    return ::chdir(native_path(path).c_str()) == 0;
}

pathspec temp_folder() {
    const char* chosen = std::getenv("TMPDIR");
    const pathspec root = chosen && *chosen == '/' && folder_exists(chosen) ? chosen : "/tmp";
    const std::string name = "mesaform-" + std::to_string(::geteuid());
    // The root is open to all, so somebody else may have taken our name.
    for (int attempt = 0; attempt < private_folder_attempts; ++attempt) {
        const pathspec folder = root / (attempt == 0 ? name : name + '-' + std::to_string(attempt));
        if (claim_private_folder(folder.native())) return folder;
    }
    throw filesystem_exception();
}

pathspec make_numbered_name(const pathspec& folder, std::string_view extension) {
    const pathspec home = folder.empty() ? temp_folder() : folder;
    for (int number = 0;; ++number) {
        const pathspec path = (home / ('~' + std::to_string(number))).with_extension(extension);
        if (path.exists(path_kind::file)) continue;
        if (!path.outside_system_folders()) throw filesystem_exception();
        return path;
    }
}

void copy_file(const pathspec& source, const pathspec& destination) {
    if (same_file(source, destination)) return;
    if (!destination.outside_system_folders()) throw filesystem_exception();
    diskfile from(source, "rb");
    diskfile to;
    safe_save replacing(to, destination);
    copy_contents(from, to);
    replacing.commit();
}

}  // namespace quorin
