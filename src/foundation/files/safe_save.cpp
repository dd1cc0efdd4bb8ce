#include "foundation/files/safe_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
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

// The list, in the user folder, of the folders where processes wrote under hidden names: a line "<pid> <folder>" for
// each folder that a process listed.
constexpr std::string_view folders_of_hidden_names = "unfinished-saves";

// Set on the thread that rewrites the list, whose own save of it must not wait for the list.
thread_local bool rewriting_the_list = false;

// The list's folder, locked against other processes that append to the list or rewrite it; -1 where it cannot be.
int lock_list_folder(const pathspec& list) {
    const int folder = ::open(list.parent().native().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) ::flock(folder, LOCK_EX);
    return folder;
}

// A kill leaves a hidden name where it was, until the next save into that folder or the next start, which the list
// tells where to look. A folder is listed once by each process.
void list_folder_of_hidden_names(const fs::path& folder) {
    if (rewriting_the_list || folder.string().find('\n') != std::string::npos) return;
    static std::mutex guard;
    static std::vector<std::pair<std::string, std::string>> listed;  // the list, and the folder
    const std::lock_guard lock(guard);
    const pathspec list_path = user_file(folders_of_hidden_names);
    std::pair<std::string, std::string> entry{list_path.str(), folder.string()};
    if (std::ranges::find(listed, entry) != listed.end()) return;
    listed.push_back(std::move(entry));
    const int locked = lock_list_folder(list_path);
    const int list = ::open(list_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (list >= 0) {
        const std::string line = format_text("%d ", ::getpid()) + folder.string() + '\n';
        [[maybe_unused]] const ssize_t written = ::write(list, line.data(), line.size());
        ::close(list);
    }
    if (locked >= 0) ::close(locked);
}

// A hidden name of this process in the folder.
std::string temporary_name(const fs::path& folder, int number) {
    list_folder_of_hidden_names(folder);
    return folder / format_text(".mesaform-%d-%d.tmp", ::getpid(), number);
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

// What saves of processes that were killed left behind: files, and the folders of sets. A process of another user still
// runs: it cannot be signalled.
void remove_abandoned_temporaries(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const pid_t process = writer_of(entry->path().filename().string());
        const fs::file_type type = entry->symlink_status(error).type();
        if (process == 0 || process == ::getpid() ||
            (type != fs::file_type::regular && type != fs::file_type::directory))
            continue;
        std::error_code ignored;
        if (::kill(process, 0) != 0 && errno == ESRCH) fs::remove_all(entry->path(), ignored);
    }
}

// The descriptor of a file in the folder that has no name yet, or -1 where the file system knows none. Naming it later
// needs /proc.
int open_unnamed(const fs::path& folder, int access) {
    if (!safe_save::unnamed_files_allowed || ::access("/proc/self/fd", X_OK) != 0) return -1;
    return ::open(folder.c_str(), O_TMPFILE | access | O_CLOEXEC, DEFFILEMODE);
}

std::FILE* create_unnamed(const fs::path& folder) {
    const int descriptor = open_unnamed(folder, O_WRONLY);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (!stream) ::close(descriptor);
    return stream;
}

// Null when the folder takes no new file.
std::FILE* create_temporary(const fs::path& folder, std::string& path) {
    for (int number = 0;; ++number) {
        path = temporary_name(folder, number);
        std::FILE* stream = std::fopen(path.c_str(), "wbxe");
        if (stream || errno != EEXIST) return stream;
    }
}

// Gives the unnamed file a temporary's name. False when the folder takes no new name.
bool name_unnamed(int descriptor, const fs::path& folder, std::string& path) {
    const std::string unnamed = format_text("/proc/self/fd/%d", descriptor);
    for (int number = 0;; ++number) {
        path = temporary_name(folder, number);
        if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) {
            path.clear();
            return false;
        }
    }
}

// Some file systems know neither owners nor permissions, which is no reason to refuse the save. A group that cannot
// be kept is another group, which gets no more than all others.
void inherit_access(int descriptor, mode_t mode, uid_t owner, gid_t group) {
    const bool grouped =
        ::fchown(descriptor, owner, group) == 0 || ::fchown(descriptor, static_cast<uid_t>(-1), group) == 0;
    if (!grouped) mode = (mode & ~S_IRWXG) | ((mode & S_IRWXO) << 3);
    ::fchmod(descriptor, mode & ACCESSPERMS);
}

// A file or folder that replaces an old one of its kind keeps the old one's permissions, and its owner where it may.
void inherit_access_of(int descriptor, const fs::path& old) {
    struct stat written {};
    struct stat status {};
    if (::fstat(descriptor, &written) != 0 || ::stat(old.c_str(), &status) != 0) return;
    if ((S_ISREG(written.st_mode) && S_ISREG(status.st_mode)) || (S_ISDIR(written.st_mode) && S_ISDIR(status.st_mode)))
        inherit_access(descriptor, status.st_mode, status.st_uid, status.st_gid);
}

// A rename over an old file would free that file's blocks before it returns, which may take milliseconds in the middle
// of a set's renames: held open, the old files of the set are freed only once the last rename is done.
class old_files_held_open {
public:
    old_files_held_open(const fs::path& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const int descriptor = ::open((folder / name).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (descriptor >= 0) held_.push_back(descriptor);
        }
    }
    ~old_files_held_open() {
        for (const int descriptor : held_) ::close(descriptor);
    }
    old_files_held_open(const old_files_held_open&) = delete;
    old_files_held_open& operator=(const old_files_held_open&) = delete;

private:
    std::vector<int> held_;
};

// The names in a set's folder, the main file last.
std::vector<std::string> names_in_set(const std::string& set, const std::string& main) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(set, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::stable_partition(names.begin(), names.end(), [&](const std::string& name) { return name != main; });
    return names;
}

// The files of the sets that are written without names, by the number of their set.
struct unnamed_set {
    fs::path folder;
    std::vector<std::pair<std::string, int>> files;  // names and descriptors
};

struct unnamed_sets {
    std::mutex mutex;
    std::map<int, unnamed_set> sets;
    int next = 0;
};

unnamed_sets& all_unnamed_sets() {
    static unnamed_sets sets;
    return sets;
}

// The set and the file name that a path under the prefix gives; a set of -1 for any other path.
std::pair<int, std::string> set_and_name(std::string_view path) {
    if (!path.starts_with(safe_save::set_prefix)) return {-1, {}};
    path.remove_prefix(safe_save::set_prefix.size());
    int set = -1;
    const char* const end = path.data() + path.size();
    const auto [after, error] = std::from_chars(path.data(), end, set);
    if (error != std::errc{} || after == end || *after != '/') return {-1, {}};
    const std::string_view name(after + 1, static_cast<std::size_t>(end - after - 1));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return {-1, {}};
    return {set, std::string(name)};
}

// Makes the new name outlast a power failure.
void sync_folder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Syncs each file and folder under the folder; the reason of the first that fails, or 0.
int sync_folder_contents(const fs::path& folder) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::file_type type = entry->symlink_status(error).type();
        if (type != fs::file_type::regular && type != fs::file_type::directory) continue;
        const int descriptor = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) return errno;
        // Devices and some file systems have nothing to synchronise.
        const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
        const int reason = errno;
        ::close(descriptor);
        if (!synced) return reason;
    }
    return error.value();
}

// Links into the new folder what the old one holds and the writer did not write, so that the exchange takes none of
// the user's other files with the old folder. Throws filesystem_error, as where the file system knows no links.
void link_what_only_the_old_has(const fs::path& old_folder, const fs::path& new_folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(old_folder)) {
        const fs::path there = new_folder / entry.path().filename();
        const bool old_is_folder = entry.is_directory() && !entry.is_symlink();
        const fs::file_status written = fs::symlink_status(there);
        if (!fs::exists(written)) {
            if (!old_is_folder) {
                fs::create_hard_link(entry.path(), there);
                continue;
            }
            fs::create_directory(there, entry.path());
        } else if (!old_is_folder || !fs::is_directory(written)) {
            continue;  // the writer's
        }
        link_what_only_the_old_has(entry.path(), there);
    }
}

// Puts the written folder in place of the old folder at the target, in one step: a folder cannot be renamed over one
// that holds anything. Afterwards the old folder is where the written one was.
void exchange_folder(const fs::path& written, const fs::path& target) {
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0 || !S_ISDIR(old.st_mode)) {
        if (std::rename(written.c_str(), target.c_str()) != 0) throw cant_write_file(target.string(), errno);
        return;
    }
    try {
        link_what_only_the_old_has(target, written);
    } catch (const fs::filesystem_error& failure) {
        throw cant_write_file(target.string(), failure.code().value());
    }
    if (const int reason = sync_folder_contents(written)) throw cant_write_file(target.string(), reason);
    sync_folder(written);
    if (::renameat2(AT_FDCWD, written.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        throw cant_write_file(target.string(), errno);
}

}  // namespace

bool safe_save::check_target(diskfile& file, const pathspec& target, bool folder) {
    if (!target.is_valid()) throw bad_fid(target);
    file.close();
    struct stat old {};
    if (::stat(target_.c_str(), &old) != 0) return true;
    if (folder && S_ISDIR(old.st_mode)) {
        // Nor may a folder be replaced that could not be written in.
        if (::access(target_.c_str(), W_OK | X_OK) != 0) throw cant_create_file(target, errno);
    } else {
        // A rename would pass over write protection and locks. Opening to append meets both, and changes nothing.
        file.open(target, "ab");
        if (!S_ISREG(old.st_mode)) return false;  // a device is written to, not replaced
        file.close();
    }
    return true;
}

safe_save::safe_save(diskfile& file, const pathspec& target) : file_(&file), target_(final_target(target.native())) {
    if (!check_target(file, target)) return;
    const fs::path folder = fs::path(target_).parent_path();
    remove_abandoned_temporaries(folder);
    std::FILE* stream = create_unnamed(folder);
    if (stream)
        unnamed_ = ::fileno(stream);
    else if (!(stream = create_temporary(folder, temporary_)))
        throw cant_create_file(target, errno);
    inherit_access_of(::fileno(stream), target_);
    file.attach(stream, target.native());
}

safe_save::safe_save(const pathspec& target, set_paths paths)
    : target_(final_target(target.native())), set_path_(target) {
    diskfile probe;
    if (!check_target(probe, target, paths == set_paths::real)) return;
    const fs::path folder = fs::path(target_).parent_path();
    remove_abandoned_temporaries(folder);
    if (const int probe = paths == set_paths::any ? open_unnamed(folder, O_RDWR) : -1; probe >= 0) {
        ::close(probe);
        unnamed_sets& all = all_unnamed_sets();
        const std::lock_guard lock(all.mutex);
        unnamed_set_ = all.next++;
        all.sets[unnamed_set_].folder = folder;
        set_path_ = pathspec(format_text("%s%d/", std::string(set_prefix).c_str(), unnamed_set_) +
                             fs::path(target_).filename().string());
        return;
    }
    for (int number = 0;; ++number) {
        temporary_ = temporary_name(folder, number);
        if (::mkdir(temporary_.c_str(), S_IRWXU) == 0) break;
        if (errno != EEXIST) {
            const int reason = errno;
            temporary_.clear();
            throw cant_create_file(target, reason);
        }
    }
    set_path_ = pathspec((fs::path(temporary_) / fs::path(target_).filename()).string());
}

safe_save::~safe_save() {
    if (!file_) {
        remove_set();
        return;
    }
    if (temporary_.empty() && unnamed_ < 0) return;
    if (std::FILE* stream = file_->detach()) std::fclose(stream);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void safe_save::remove_set() noexcept {
    if (unnamed_set_ >= 0) {
        unnamed_sets& all = all_unnamed_sets();
        const std::lock_guard lock(all.mutex);
        for (const auto& [name, descriptor] : all.sets[unnamed_set_].files) ::close(descriptor);
        all.sets.erase(unnamed_set_);
        unnamed_set_ = -1;
    }
    if (temporary_.empty()) return;
    std::error_code ignored;
    fs::remove_all(temporary_, ignored);
}

void safe_save::commit() {
    if (!file_) {
        commit_set();
        return;
    }
    if (!file_->is_open()) throw cant_write_file();
    file_->sync();
    // Named only once it is whole: a kill from here to the rename leaves a temporary for the next save to remove.
    if (unnamed_ >= 0) {
        if (!name_unnamed(unnamed_, fs::path(target_).parent_path(), temporary_)) throw cant_write_file(target_, errno);
        unnamed_ = -1;
    }
    file_->close();
    if (temporary_.empty()) return;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) throw cant_write_file(target_, errno);
    temporary_.clear();
    sync_folder(fs::path(target_).parent_path());
}

int safe_save::set_file(std::string_view path, bool create) {
    const auto [number, name] = set_and_name(path);
    unnamed_sets& all = all_unnamed_sets();
    const std::lock_guard lock(all.mutex);
    const auto set = all.sets.find(number);
    if (set == all.sets.end()) {
        errno = ENOENT;
        return -1;
    }
    std::vector<std::pair<std::string, int>>& files = set->second.files;
    const auto found = std::ranges::find(files, name, &std::pair<std::string, int>::first);
    if (found != files.end()) return found->second;
    if (!create) {
        errno = ENOENT;
        return -1;
    }
    const int descriptor = open_unnamed(set->second.folder, O_RDWR);
    if (descriptor >= 0) files.emplace_back(name, descriptor);
    return descriptor;
}

void safe_save::remove_set_file(std::string_view path) noexcept {
    const auto [number, name] = set_and_name(path);
    unnamed_sets& all = all_unnamed_sets();
    const std::lock_guard lock(all.mutex);
    const auto set = all.sets.find(number);
    if (set == all.sets.end()) return;
    std::vector<std::pair<std::string, int>>& files = set->second.files;
    const auto found = std::ranges::find(files, name, &std::pair<std::string, int>::first);
    if (found == files.end()) return;
    ::close(found->second);
    files.erase(found);
}

void safe_save::commit_unnamed_set() {
    const fs::path folder = fs::path(target_).parent_path();
    const std::string main = fs::path(target_).filename();
    std::vector<std::pair<std::string, int>> files;
    {
        unnamed_sets& all = all_unnamed_sets();
        const std::lock_guard lock(all.mutex);
        files = all.sets[unnamed_set_].files;
    }
    std::stable_partition(files.begin(), files.end(), [&](const auto& file) { return file.first != main; });
    for (const auto& [name, descriptor] : files) {
        inherit_access_of(descriptor, folder / name);
        if (::fsync(descriptor) != 0 && errno != EINVAL) throw cant_write_file((folder / name).string(), errno);
    }
    // All are named before the first rename, so that a name that cannot be given leaves the old files as they were, and
    // from the first rename to the last the window is one of renames alone. A kill before the renames leaves
    // temporaries for the next save to remove.
    std::vector<std::string> named;
    const auto fail = [&](std::size_t first_named, const std::string& name) {
        const int reason = errno;
        for (std::size_t each = first_named; each < named.size(); ++each) ::unlink(named[each].c_str());
        throw cant_write_file((folder / name).string(), reason);
    };
    for (const auto& [name, descriptor] : files) {
        if (!name_unnamed(descriptor, folder, named.emplace_back())) {
            named.pop_back();
            fail(0, name);
        }
    }
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.first);
    const old_files_held_open old(folder, names);
    for (std::size_t each = 0; each < files.size(); ++each) {
        if (std::rename(named[each].c_str(), (folder / files[each].first).c_str()) != 0) fail(each, files[each].first);
    }
    remove_set();
    sync_folder(folder);
}

void safe_save::commit_set() {
    if (unnamed_set_ >= 0) return commit_unnamed_set();
    if (temporary_.empty()) return;  // a device, written as it is
    const fs::path folder = fs::path(target_).parent_path();
    const std::string main = fs::path(target_).filename();
    const std::vector<std::string> names = names_in_set(temporary_, main);
    for (const std::string& name : names) {
        const std::string written = fs::path(temporary_) / name;
        if (fs::is_directory(written)) {
            if (const int reason = sync_folder_contents(written))
                throw cant_write_file((folder / name).string(), reason);
        }
        const int descriptor = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) throw cant_write_file((folder / name).string(), errno);
        inherit_access_of(descriptor, folder / name);
        // Devices and some file systems have nothing to synchronise.
        const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
        const int reason = errno;
        ::close(descriptor);
        if (!synced) throw cant_write_file((folder / name).string(), reason);
    }
    // From the first rename to the last, a kill leaves new side files beside the old main file; they are synced, so
    // that window is one of renames alone. An old folder that was exchanged goes with the set's own folder.
    const old_files_held_open old(folder, names);
    for (const std::string& name : names) {
        const std::string written = fs::path(temporary_) / name;
        if (fs::is_directory(written))
            exchange_folder(written, folder / name);
        else if (std::rename(written.c_str(), (folder / name).c_str()) != 0)
            throw cant_write_file((folder / name).string(), errno);
    }
    remove_set();
    temporary_.clear();
    sync_folder(folder);
}

void remove_abandoned_saves() {
    const pathspec list = user_file(folders_of_hidden_names);
    const int locked = lock_list_folder(list);
    std::string lines;
    if (std::FILE* stream = std::fopen(list.c_str(), "rbe")) {
        for (int c; (c = std::fgetc(stream)) != EOF;) lines += static_cast<char>(c);
        std::fclose(stream);
    }
    // A line of this process's own pid is one of an earlier process: this one has listed nothing yet.
    std::vector<std::string> folders;
    std::string still_listed;
    for (std::size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line(lines.data() + start, end - start);
        pid_t process = 0;
        const auto [space, error] = std::from_chars(line.data(), line.data() + line.size(), process);
        if (error != std::errc{} || process <= 0 ||
            !std::string_view(space, line.data() + line.size()).starts_with(" /"))
            continue;
        const std::string folder(space + 1, line.data() + line.size());
        if (std::ranges::find(folders, folder) == folders.end()) folders.push_back(folder);
        if (process != ::getpid() && (::kill(process, 0) == 0 || errno != ESRCH)) (still_listed += line) += '\n';
    }
    for (const std::string& folder : folders) remove_abandoned_temporaries(folder);
    if (still_listed.empty()) {
        ::unlink(list.c_str());
    } else if (still_listed != lines) {
        // A list that cannot be rewritten stays as it was, for the next start to look again.
        rewriting_the_list = true;
        try {
            write_whole_file(list, still_listed);
        } catch (const exception&) {
        }
        rewriting_the_list = false;
    }
    if (locked >= 0) ::close(locked);
}

void write_whole_file(const pathspec& path, std::string_view bytes) {
    diskfile file;
    safe_save save(file, path);
    file.puts(bytes);
    save.commit();
}

}  // namespace quorin
