// The operations of a path that ask the file system.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "foundation/errors/exceptions.h"
#include "foundation/files/dir.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/pathspec.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view system_folders[] = {"/bin", "/sbin", "/lib", "/etc", "/usr/bin", "/usr/sbin", "/usr/lib"};
constexpr int temp_name_attempts = 200;

// "/usr/../etc/" is normalised to "/etc/", and building the pathspec drops the last separator, so
// it matches the table. The match is exact: a folder below one of these is not itself a system
// folder.
bool is_system_folder(const pathspec& folder) {
    const pathspec normal = fs::path(folder.native()).lexically_normal().string();
    return std::ranges::find(system_folders, normal.str()) != std::end(system_folders);
}

bool is_link(const pathspec& path) {
    std::error_code ignored;
    return fs::is_symlink(path.native(), ignored);
}

// Recurses through size_on_disk, which calls back here for each subfolder.
std::int64_t folder_size(const pathspec& folder) {
    std::int64_t total = 0;
    for (const dir::entry& entry : dir(folder)) {
        const pathspec path = folder / entry.name;
        // A link takes no room here, and may lead in a circle.
        if (!is_link(path)) total += path.size_on_disk(entry.is_file ? path_kind::file : path_kind::folder);
    }
    return total;
}

}  // namespace

void pathspec::set_to_current_folder() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) throw filesystem_exception();
    assign(current.string());
}

void pathspec::make_temp_name(std::string_view extension, path_kind kind) {
    using namespace std::chrono;
    // Calls within the same second start from the same number and rely on the exists test to move
    // on: if 5000 and 5001 are taken, the third attempt yields 5002.
    const auto base = duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
    const pathspec folder = temp_folder();
    for (int attempt = 0; attempt < temp_name_attempts; ++attempt) {
        *this = folder / ("tmpfid_" + std::to_string(base + attempt));
        // Must precede the test, which has to see the full name. If the temporary folder is itself
        // a system folder, every attempt fails and the loop ends in the throw.
        set_extension(extension);
        if (!exists(kind) && outside_system_folders()) return;
    }
    throw general_error("timeout during temporary filename creation");
}

bool pathspec::exists(path_kind kind) const {
    if (kind == path_kind::folder) return folder_exists(text_);
    if (kind != path_kind::file) return true;
    if (!has_folder_part()) return false;

    std::error_code ignored;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing.
    if (fs::exists(fs::symlink_status(native(), ignored))) return true;
    const bool is_pattern = file_name().find_first_of("*?") != std::string_view::npos;
    // A name with "*" or "?" also exists when the folder listing for that pattern is not empty.
    // parent() cannot throw here, because a path without folder part has already returned.
    return is_pattern && folder_exists(parent()) && !dir(parent(), file_name()).empty();
}

path_kind pathspec::kind() const {
    // Folders are asked about first, because the test for a file is true for a folder too.
    if (exists(path_kind::folder)) return path_kind::folder;
    return exists(path_kind::file) ? path_kind::file : path_kind::unknown;
}

// Only the immediate folder counts: "/etc/a" is inside, "/etc/a/b" is not.
bool pathspec::outside_system_folders() const {
    return !is_system_folder(parent());
}

std::int64_t pathspec::size_on_disk(path_kind kind) const {
    if (kind == path_kind::file) return diskfile(*this, "rb").length();
    return kind == path_kind::folder ? folder_size(*this) : 0;
}

void pathspec::create(path_kind kind) const {
    if (kind == path_kind::file) diskfile(*this, "wb").close();
    if (kind == path_kind::folder && !make_folders(text_)) throw filesystem_exception();
}

void pathspec::remove(path_kind kind) const {
    // When nothing is found the kind stays unknown, neither branch below runs, and the call
    // throws. Removing a missing path is thus an error.
    if (kind == path_kind::unknown) kind = this->kind();
    const bool removed = (kind == path_kind::file && ::unlink(native().c_str()) == 0) ||
                         (kind == path_kind::folder && remove_folder_tree(text_));
    if (!removed) throw filesystem_exception();
}

}  // namespace quorin
