// Replaces a file all at once, so that a failed or interrupted save leaves the old one as it was.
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

private:
    diskfile& file_;
    std::string target_;
    std::string temporary_;  // empty once committed, and when the target is a device
};

// Safely replaces a file by these bytes.
void write_whole_file(const pathspec& path, std::string_view bytes);

}  // namespace quorin
