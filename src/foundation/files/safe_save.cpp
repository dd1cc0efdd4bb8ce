#include "foundation/files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// The file that the path leads to. Renaming over a link would replace the link instead.
fs::path final_target(fs::path path) {
    constexpr int max_links = 40;
    std::error_code error;
    for (int links = 0; links < max_links && fs::is_symlink(path, error); ++links)
        path = path.parent_path() / fs::read_symlink(path, error);
    return fs::absolute(path, error);
}

// Null when the folder takes no new file.
std::FILE* create_temporary(const fs::path& folder, std::string& path) {
    for (int number = 0;; ++number) {
        path = folder / format_text(".mesaform-%d-%d.tmp", ::getpid(), number);
        std::FILE* stream = std::fopen(path.c_str(), "wbxe");
        if (stream || errno != EEXIST) return stream;
    }
}

// Some file systems know neither owners nor permissions, which is no reason to refuse the save.
void inherit_access(std::FILE* stream, const struct stat& old) {
    [[maybe_unused]] const bool owned = ::fchown(::fileno(stream), old.st_uid, old.st_gid) == 0 ||
                                        ::fchown(::fileno(stream), static_cast<uid_t>(-1), old.st_gid) == 0;
    ::fchmod(::fileno(stream), old.st_mode & ACCESSPERMS);
}

// Makes the new name outlast a power failure.
void sync_folder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

safe_save::safe_save(diskfile& file, const pathspec& target) : file_(file), target_(final_target(target.native())) {
    if (!target.is_valid()) throw bad_fid(target);
    file_.close();

    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    if (replacing) {
        // A rename would pass over write protection and locks. Opening to append meets both, and changes nothing.
        file_.open(target, "ab");
        if (!S_ISREG(old.st_mode)) return;  // a device is written to, not replaced
        file_.close();
    }

    std::FILE* stream = create_temporary(fs::path(target_).parent_path(), temporary_);
    if (!stream) throw cant_create_file(target);
    if (replacing) inherit_access(stream, old);
    file_.attach(stream);
}

safe_save::~safe_save() {
    if (temporary_.empty()) return;
    if (std::FILE* stream = file_.detach()) std::fclose(stream);
    ::unlink(temporary_.c_str());
}

void safe_save::commit() {
    if (!file_.is_open()) throw cant_write_file();
    file_.sync();
    file_.close();
    if (temporary_.empty()) return;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) throw cant_write_file();
    temporary_.clear();
    sync_folder(fs::path(target_).parent_path());
}

void write_whole_file(const pathspec& path, std::string_view bytes) {
    diskfile file;
    safe_save save(file, path);
    file.puts(bytes);
    save.commit();
}

}  // namespace quorin
