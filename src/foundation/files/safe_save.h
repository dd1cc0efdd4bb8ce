// Replaces a file all at once, so that a failed or interrupted save leaves the old one as it was, and nothing else.
//
// The new file is written without a name where the file system allows it, so that a process killed halfway leaves no
// trace; it is named only once it is whole, and at once renamed over the old one. Elsewhere it is written under a
// hidden name of the process, and each save removes those that processes which no longer run left in its folder.
//
//     chunkfile file;
//     safe_save save(file, path);
//     file.write_header("demo", 1);
//     save.commit();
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

    // Without a commit, closes the file and removes the temporary.
    ~safe_save();

    safe_save(const safe_save&) = delete;
    safe_save& operator=(const safe_save&) = delete;

    // Syncs and closes the file, which must still be open, and gives it the target's name. Throws cant_write_file.
    void commit();

    // Tests turn this off to take the way of file systems that know no unnamed files.
    static inline bool unnamed_files_allowed = true;

private:
    diskfile& file_;
    std::string target_;
    std::string temporary_;  // the new file's name; empty once committed, and while it has none
    int unnamed_ = -1;       // the descriptor of the new file while it has no name
};

// Safely replaces a file by these bytes.
void write_whole_file(const pathspec& path, std::string_view bytes);

}  // namespace quorin
