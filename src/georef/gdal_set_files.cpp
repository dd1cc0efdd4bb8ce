#include "georef/gdal_set_files.h"

#include <cpl_vsi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/files/safe_save.h"

namespace quorin {
namespace {

// A driver's handle on a file of a set. Each keeps its own place, since a driver may hold several on one file.
struct set_file_handle {
    int descriptor = -1;  // the set's
    off_t offset = 0;
    bool appends = false;
    bool at_end = false;
};

// GDAL gives the callbacks their paths without the prefix.
std::string set_path(const char* path) {
    return std::string(safe_save::set_prefix) + path;
}

set_file_handle& handle_of(void* file) {
    return *static_cast<set_file_handle*>(file);
}

// As fopen: "r" wants an existing file, "w" creates or empties one, "a" creates one and writes at its end.
void* open_set_file(void*, const char* path, const char* access) {
    const std::string_view mode(access);
    const int descriptor = safe_save::set_file(set_path(path), mode.find_first_of("wa") != std::string_view::npos);
    if (descriptor < 0) return nullptr;
    if (mode.find('w') != std::string_view::npos && ::ftruncate(descriptor, 0) != 0) return nullptr;
    auto handle = std::make_unique<set_file_handle>();
    handle->descriptor = descriptor;
    handle->appends = mode.find('a') != std::string_view::npos;
    return handle.release();
}

int close_set_file(void* file) {
    std::unique_ptr<set_file_handle>(&handle_of(file)).reset();
    return 0;
}

size_t read_set_file(void* file, void* buffer, size_t size, size_t count) {
    set_file_handle& handle = handle_of(file);
    const size_t wanted = size * count;
    size_t done = 0;
    while (done < wanted) {
        const ssize_t read = ::pread(handle.descriptor, static_cast<char*>(buffer) + done, wanted - done,
                                     handle.offset + static_cast<off_t>(done));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) {
            handle.at_end = read == 0;
            break;
        }
        done += static_cast<size_t>(read);
    }
    handle.offset += static_cast<off_t>(done);
    return size == 0 ? 0 : done / size;
}

// A failure keeps the system's reason in errno, for the writer to tell.
size_t write_set_file(void* file, const void* buffer, size_t size, size_t count) {
    set_file_handle& handle = handle_of(file);
    if (handle.appends) {
        struct stat status {};
        if (::fstat(handle.descriptor, &status) != 0) return 0;
        handle.offset = status.st_size;
    }
    const size_t wanted = size * count;
    size_t done = 0;
    while (done < wanted) {
        const ssize_t written = ::pwrite(handle.descriptor, static_cast<const char*>(buffer) + done, wanted - done,
                                         handle.offset + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<size_t>(written);
    }
    handle.offset += static_cast<off_t>(done);
    return size == 0 ? 0 : done / size;
}

int seek_set_file(void* file, vsi_l_offset offset, int whence) {
    set_file_handle& handle = handle_of(file);
    off_t from = 0;
    if (whence == SEEK_CUR) {
        from = handle.offset;
    } else if (whence == SEEK_END) {
        struct stat status {};
        if (::fstat(handle.descriptor, &status) != 0) return -1;
        from = status.st_size;
    }
    handle.offset = from + static_cast<off_t>(offset);
    handle.at_end = false;
    return 0;
}

vsi_l_offset tell_set_file(void* file) {
    return static_cast<vsi_l_offset>(handle_of(file).offset);
}

int set_file_at_end(void* file) {
    return handle_of(file).at_end ? 1 : 0;
}

// What is written goes to the file at once; the commit syncs it.
int flush_set_file(void*) {
    return 0;
}

int truncate_set_file(void* file, vsi_l_offset size) {
    return ::ftruncate(handle_of(file).descriptor, static_cast<off_t>(size));
}

// A file that the set has not created does not exist, as in a fresh empty folder.
int stat_set_file(void*, const char* path, VSIStatBufL* status, int) {
    const int descriptor = safe_save::set_file(set_path(path), false);
    return descriptor < 0 ? -1 : ::fstat64(descriptor, status);
}

}  // namespace

void install_set_file_handler() {
    // Never freed, and the prefix a literal: GDAL keeps using both as they are given. There is no unlink, rename,
    // mkdir or rmdir: given one, GDAL would do it to the path's tail in the working folder, so without them it refuses
    // them. A driver that removes what it could not finish leaves it to the set, which goes without a commit.
    VSIFilesystemPluginCallbacksStruct* callbacks = VSIAllocFilesystemPluginCallbacksStruct();
    callbacks->open = open_set_file;
    callbacks->close = close_set_file;
    callbacks->read = read_set_file;
    callbacks->write = write_set_file;
    callbacks->seek = seek_set_file;
    callbacks->tell = tell_set_file;
    callbacks->eof = set_file_at_end;
    callbacks->flush = flush_set_file;
    callbacks->truncate = truncate_set_file;
    callbacks->stat = stat_set_file;
    VSIInstallPluginHandler(safe_save::set_prefix.data(), callbacks);
}

}  // namespace quorin
