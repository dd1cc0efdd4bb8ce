#include "georef/gdal_set_files.h"

#include <cpl_vsi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/files/safe_save.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

// A driver's handle on a file of a set: a stream of its own on the set's file, with a place of its own, so that a
// driver sees the same buffering, and its failures at the same moments, as on a plain file.
struct set_file_handle {
    std::FILE* stream = nullptr;
    bool last_wrote = false;
    bool last_read = false;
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
    const bool empties = mode.find('w') != std::string_view::npos;
    const bool appends = mode.find('a') != std::string_view::npos;
    const bool writes = empties || appends || mode.find('+') != std::string_view::npos;
    const std::string in_set = set_path(path);
    const bool creates = (empties || appends) && safe_save::set_file(in_set, false) < 0;
    const int file = safe_save::set_file(in_set, empties || appends);
    if (file < 0) return nullptr;
    const int flags = (writes ? O_RDWR : O_RDONLY) | (appends ? O_APPEND : 0) | O_CLOEXEC;
    const int descriptor = ::open(format_text("/proc/self/fd/%d", file).c_str(), flags);
    std::FILE* stream = descriptor < 0 ? nullptr : ::fdopen(descriptor, appends ? "a+b" : writes ? "r+b" : "rb");
    if (!stream || (empties && ::ftruncate(descriptor, 0) != 0)) {
        const int reason = errno;
        if (stream)
            std::fclose(stream);
        else if (descriptor >= 0)
            ::close(descriptor);
        // A file made here that the driver never had would replace the old one of its name with an empty one.
        if (creates) safe_save::remove_set_file(in_set);
        errno = reason;
        return nullptr;
    }
    auto handle = std::make_unique<set_file_handle>();
    handle->stream = stream;
    return handle.release();
}

int close_set_file(void* file) {
    const std::unique_ptr<set_file_handle> handle(&handle_of(file));
    return std::fclose(handle->stream);
}

// A stream that turns from writing to reading, or back, must be placed again in between.
void turn(set_file_handle& handle, bool to_write) {
    if (to_write ? handle.last_read : handle.last_wrote) ::fseeko(handle.stream, ::ftello(handle.stream), SEEK_SET);
    handle.last_wrote = to_write;
    handle.last_read = !to_write;
}

size_t read_set_file(void* file, void* buffer, size_t size, size_t count) {
    set_file_handle& handle = handle_of(file);
    turn(handle, false);
    return std::fread(buffer, size, count, handle.stream);
}

// A failure keeps the system's reason in errno, for the writer to tell.
size_t write_set_file(void* file, const void* buffer, size_t size, size_t count) {
    set_file_handle& handle = handle_of(file);
    turn(handle, true);
    return std::fwrite(buffer, size, count, handle.stream);
}

int seek_set_file(void* file, vsi_l_offset offset, int whence) {
    set_file_handle& handle = handle_of(file);
    handle.last_wrote = handle.last_read = false;
    return ::fseeko(handle.stream, static_cast<off_t>(offset), whence);
}

vsi_l_offset tell_set_file(void* file) {
    return static_cast<vsi_l_offset>(::ftello(handle_of(file).stream));
}

int set_file_at_end(void* file) {
    return std::feof(handle_of(file).stream);
}

int flush_set_file(void* file) {
    return std::fflush(handle_of(file).stream);
}

int truncate_set_file(void* file, vsi_l_offset size) {
    std::FILE* stream = handle_of(file).stream;
    if (std::fflush(stream) != 0) return -1;
    return ::ftruncate(::fileno(stream), static_cast<off_t>(size));
}

// A file that the set has not created does not exist, as in a fresh empty folder.
int stat_set_file(void*, const char* path, VSIStatBufL* status, int) {
    const int descriptor = safe_save::set_file(set_path(path), false);
    return descriptor < 0 ? -1 : ::fstat64(descriptor, status);
}

}  // namespace

void install_set_file_handler() {
    // GDAL copies the callbacks at the install, but goes on using the prefix as it is given, which set_prefix outlives.
    // The callbacks come from GDAL itself, so that they have the size of the structure that the library knows, which
    // may be larger than that of its headers here.
    // There is no unlink, rename, mkdir or rmdir: given one, GDAL would do it to the path's tail in the working folder,
    // so without them it refuses them. A driver that removes what it could not finish leaves it to the set, which goes
    // without a commit.
    VSIFilesystemPluginCallbacksStruct* const callbacks = VSIAllocFilesystemPluginCallbacksStruct();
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
    VSIFreeFilesystemPluginCallbacksStruct(callbacks);
}

}  // namespace quorin
