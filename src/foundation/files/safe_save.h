// Replaces a file all at once, so that a failed or interrupted save leaves the old one as it was, and nothing else.
//
// The new file is written without a name where the file system allows it, so that a process killed halfway leaves no
// trace; it is named only once it is whole, and at once renamed over the old one. Elsewhere it is written under a
// hidden name of the process, and each save removes those that processes which no longer run left in its folder.
//
// A writer that names its files itself, as a driver that puts side files beside its main one does, writes them under
// path(), which lies under set_prefix: each file that it creates there is an unnamed file in the target's folder, which
// the writer's file system handler reaches through set_file. Where the file system knows no unnamed files, path() is
// in a hidden folder of the process beside the target instead. The commit syncs them all and gives each its name, the
// main file last, so that a new main file means that its side files are new too. A writer whose writes the program
// cannot see, such as a plug-in's own code, asks for real paths: its set is always in the hidden folder. Its main
// file may be a folder, which the commit puts in place of the old one in one step, the old one's other files kept.
//
//     chunkfile file;
//     safe_save save(file, path);
//     file.write_header("demo", 1);
//     save.commit();
//
//     safe_save set(path);
//     driver.write(set.path());
//     set.commit();
#pragma once

#include <string>
#include <string_view>

#include "foundation/files/pathspec.h"

namespace quorin {

class diskfile;

class safe_save {
public:
    // Opens `file` for writing on a temporary beside the target. Throws bad_fid, or cant_create_file when the target is
    // read-only or in use, or its folder takes no new file. A link is followed, and the old permissions are kept.
    safe_save(diskfile& file, const pathspec& target);

    // How a writer reaches the files of a set: through the handler of set_prefix where they may have no names, or by
    // paths of the file system.
    enum class set_paths { any, real };

    // For a set of files that is written by name: the main file as path(), the others beside it. Throws as above.
    explicit safe_save(const pathspec& target, set_paths paths = set_paths::any);

    // Without a commit, closes the file and removes the temporary, or the files of the set.
    ~safe_save();

    safe_save(const safe_save&) = delete;
    safe_save& operator=(const safe_save&) = delete;

    // Where the main file of a set is written; the target itself for a device.
    const pathspec& path() const { return set_path_; }

    // Syncs and closes the file, which must still be open, and gives it the target's name; or syncs the files of the
    // set and gives each its name beside the target. A folder of the set takes the place of the old one by an exchange,
    // after the files of the old one that the set has not are linked into it; where the file system knows no exchange
    // or no links, the commit fails and the old folder stays. Throws cant_write_file.
    void commit();

    // Tests turn this off to take the way of file systems that know no unnamed files.
    static inline bool unnamed_files_allowed = true;

    // Where the files of sets without names lie, as "<prefix><set>/<name>".
    static constexpr std::string_view set_prefix = "/mesaform-unnamed-set/";

    // The descriptor, open to read and write and owned by the set, of the file at `path` under set_prefix; created when
    // asked and the set has none of that name. -1 with errno set when there is none, or none can be made.
    static int set_file(std::string_view path, bool create);

    // Closes the file at `path` under set_prefix and takes it out of its set, as a file that was never made.
    static void remove_set_file(std::string_view path) noexcept;

private:
    bool check_target(diskfile& file, const pathspec& target, bool folder = false);  // false for a device
    void commit_set();
    void remove_set() noexcept;
    void commit_unnamed_set();

    diskfile* file_ = nullptr;  // null for a set
    std::string target_;
    std::string temporary_;  // the new file's name, or the set's folder; empty once committed, and while it has none
    int unnamed_ = -1;       // the descriptor of the new file while it has no name
    int unnamed_set_ = -1;   // the number of a set whose files have no names
    pathspec set_path_;
};

// Removes what saves of processes that were killed left under hidden names, in each folder where one wrote so, and
// keeps listed the folders of processes that still run. A process calls it as it starts, before its first save, since a
// kill can leave such a name in a folder that no save visits again.
void remove_abandoned_saves();

// Safely replaces a file by these bytes.
void write_whole_file(const pathspec& path, std::string_view bytes);

}  // namespace quorin
