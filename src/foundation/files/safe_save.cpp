#include "foundation/files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

std::string temporary_name(const fs::path& folder, pid_t process, int number) {
    return folder / format_text(".mesaform-%d-%d.tmp", process, number);
}

// The process that a temporary's name gives, or 0 for a file of another name.
pid_t writer_of(const std::string& name) {
    int process = 0;
    int number = 0;
    int end = 0;
    const bool ours = std::sscanf(name.c_str(), ".mesaform-%d-%d.tmp%n", &process, &number, &end) == 2 &&
                      static_cast<std::size_t>(end) == name.size() && process > 0 && number >= 0;
    return ours ? process : 0;
}

// What saves of processes that were killed left behind. A process of another user still runs: it cannot be signalled.
void remove_abandoned_temporaries(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const pid_t process = writer_of(entry->path().filename().string());
        if (process == 0 || process == ::getpid() || !entry->is_regular_file(error)) continue;
        if (::kill(process, 0) != 0 && errno == ESRCH) ::unlink(entry->path().c_str());
    }
}

// A file in the folder that has no name yet, or null where the file system knows none. Naming it later needs /proc.
std::FILE* create_unnamed(const fs::path& folder) {
    if (!safe_save::unnamed_files_allowed || ::access("/proc/self/fd", X_OK) != 0) return nullptr;
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, DEFFILEMODE);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (!stream) ::close(descriptor);
    return stream;
}

// Null when the folder takes no new file.
std::FILE* create_temporary(const fs::path& folder, std::string& path) {
    for (int number = 0;; ++number) {
        path = temporary_name(folder, ::getpid(), number);
        std::FILE* stream = std::fopen(path.c_str(), "wbxe");
        if (stream || errno != EEXIST) return stream;
    }
}

// Gives the unnamed file a temporary's name. False when the folder takes no new name.
bool name_unnamed(int descriptor, const fs::path& folder, std::string& path) {
    const std::string unnamed = format_text("/proc/self/fd/%d", descriptor);
    for (int number = 0;; ++number) {
        path = temporary_name(folder, ::getpid(), number);
        if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) {
            path.clear();
            return false;
        }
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

    const fs::path folder = fs::path(target_).parent_path();
    remove_abandoned_temporaries(folder);
    std::FILE* stream = create_unnamed(folder);
    if (stream)
        unnamed_ = ::fileno(stream);
    else if (!(stream = create_temporary(folder, temporary_)))
        throw cant_create_file(target);
    if (replacing) inherit_access(stream, old);
    file_.attach(stream);
}

safe_save::~safe_save() {
    if (temporary_.empty() && unnamed_ < 0) return;
    if (std::FILE* stream = file_.detach()) std::fclose(stream);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void safe_save::commit() {
    if (!file_.is_open()) throw cant_write_file();
    file_.sync();
    // Named only once it is whole: a kill from here to the rename leaves a temporary for the next save to remove.
    if (unnamed_ >= 0) {
        if (!name_unnamed(unnamed_, fs::path(target_).parent_path(), temporary_)) throw cant_write_file();
        unnamed_ = -1;
    }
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
