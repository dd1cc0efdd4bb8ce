// The program's version, which the top CMakeLists.txt sets.
#pragma once

namespace quorin {

struct file_version_info {
    int major_number = 0;
    int minor_number = 0;
    int patch_number = 0;

    static file_version_info read();
};

}  // namespace quorin
