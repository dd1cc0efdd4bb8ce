#include "foundation/files/diskfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/progress_reporter.h"
#include "foundation/text/encoding.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

enum class lock_kind { none = 0, shared = LOCK_SH, exclusive = LOCK_EX };

int open_flags(std::string_view mode) {
    const bool update = mode.find('+') != std::string_view::npos;
    if (mode.starts_with('r')) return update ? O_RDWR : O_RDONLY;
    return (update ? O_RDWR : O_WRONLY) | O_CREAT | (mode.starts_with('a') ? O_APPEND : 0);
}

// A file system that knows no locks must not keep us from its files.
bool take_lock(int descriptor, lock_kind lock) {
    return lock == lock_kind::none || ::flock(descriptor, static_cast<int>(lock) | LOCK_NB) == 0 ||
           errno != EWOULDBLOCK;
}

// The old contents go only once the lock is ours.
bool claim(int descriptor, lock_kind lock, bool truncate) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) return false;
    if (!S_ISREG(status.st_mode)) return true;
    return take_lock(descriptor, lock) && (!truncate || ::ftruncate(descriptor, 0) == 0);
}

std::FILE* open_stream(const pathspec& path, std::string_view mode, lock_kind lock) {
    const int descriptor = ::open(path.native().c_str(), open_flags(mode) | O_CLOEXEC, DEFFILEMODE);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = nullptr;
    if (claim(descriptor, lock, mode.starts_with('w'))) stream = ::fdopen(descriptor, std::string(mode).c_str());
    if (!stream) ::close(descriptor);
    return stream;
}

bool can_write(std::FILE* stream) {
    return (::fcntl(::fileno(stream), F_GETFL) & O_ACCMODE) != O_RDONLY;
}

template <class MovePiece>
void move_in_pieces(std::size_t count, progress_reporter* progress, MovePiece move_piece) {
    for (std::size_t done = 0; done < count;) {
        const std::size_t size = std::min(count - done, diskfile::piece_size);
        move_piece(done, size);
        done += size;
        report_progress(progress, static_cast<float>(static_cast<double>(done) / static_cast<double>(count)));
    }
}

}  // namespace

std::optional<std::string> read_line(std::FILE* stream, std::size_t max_length) {
    if (std::feof(stream) || std::ferror(stream)) return std::nullopt;
    std::string line;
    for (int c; (c = ::getc_unlocked(stream)) != EOF && c != '\n';) {
        if (c == '\r') {
            if (const int next = ::getc_unlocked(stream); next != '\n') std::ungetc(next, stream);
            break;
        }
        if (line.size() < max_length) line += static_cast<char>(c);
    }
    return line;
}

diskfile::~diskfile() {
    if (stream_) std::fclose(stream_);
}

void diskfile::open(const pathspec& path, std::string_view mode) {
    if (!path.is_valid()) throw bad_fid(path);
    close();
    const bool writing = !mode.starts_with('r');
    // Every user of an installation reads the same resources, and must not lock the others out.
    const bool shared = open_flags(mode) == O_RDONLY && is_in_app_folder(path);
    const lock_kind lock = is_log_ ? lock_kind::none : shared ? lock_kind::shared : lock_kind::exclusive;
    if (std::FILE* stream = open_stream(path, mode, lock)) {
        adopt(stream, writing);
        path_ = path;
        return;
    }

    if (writing) throw cant_create_file(path);
    if (path.exists(path_kind::file)) throw cant_open_file(path);
    throw file_not_found(path);
}

void diskfile::attach(std::FILE* stream) {
    close();
    path_ = pathspec();
    if (stream) adopt(stream, can_write(stream));
}

void diskfile::adopt(std::FILE* stream, bool writing) {
    stream_ = stream;
    writing_ = writing;
    length_ = writing ? 0 : measure_length();
    on_opened();
}

std::FILE* diskfile::detach() {
    return std::exchange(stream_, nullptr);
}

void diskfile::close() {
    if (!stream_) return;
    const bool written = can_write(stream_);
    const bool failed_before = std::ferror(stream_);
    const bool failed_now = std::fclose(detach()) != 0;
    if (written && (failed_before || failed_now)) raise_text_write_error();
}

void diskfile::flush() {
    if (stream_ && std::fflush(stream_) != 0) raise_text_write_error();
}

void diskfile::sync() {
    flush();
    // Devices and some file systems have nothing to synchronise.
    if (stream_ && ::fsync(::fileno(stream_)) != 0 && errno != EINVAL) raise_text_write_error();
}

void diskfile::raise_text_write_error() const {
    if (!is_log_) throw cant_write_file();
}

std::int64_t diskfile::tell() const {
    return stream_ ? ::ftello(stream_) : 0;
}

void diskfile::seek(std::int64_t offset, seek_origin origin) {
    if (writing_) flush();  // a full disk is no failure to seek
    if (!stream_ || ::fseeko(stream_, offset, static_cast<int>(origin)) != 0) throw cant_seek_in_file();
}

bool diskfile::at_end() const {
    return !stream_ || tell() >= length() || std::feof(stream_);
}

std::int64_t diskfile::measure_length() const {
    struct stat status {};
    if (!stream_) return 0;
    if (writing_ && std::fflush(stream_) != 0) raise_text_write_error();
    return ::fstat(::fileno(stream_), &status) == 0 ? status.st_size : 0;
}

std::int64_t diskfile::remaining() const {
    return stream_ ? std::max<std::int64_t>(length() - tell(), 0) : 0;
}

void diskfile::swap_byte_order() {
    if (order_ == byte_order::as_stored) throw file_exception();
    order_ = order_ == byte_order::little_endian ? byte_order::big_endian : byte_order::little_endian;
}

void diskfile::read_block(void* buffer, std::size_t count, progress_reporter* progress) {
    move_in_pieces(count, progress, [&](std::size_t offset, std::size_t size) {
        if (!stream_) throw cant_read_file();
        if (::fread_unlocked(static_cast<char*>(buffer) + offset, 1, size, stream_) != size) raise_read_error();
    });
}

void diskfile::write_block(const void* data, std::size_t count, progress_reporter* progress) {
    move_in_pieces(count, progress, [&](std::size_t offset, std::size_t size) {
        if (!stream_ || ::fwrite_unlocked(static_cast<const char*>(data) + offset, 1, size, stream_) != size)
            throw cant_write_file();
    });
}

std::string diskfile::read_bytes(std::size_t count) {
    if (std::cmp_greater(count, remaining())) throw unexpected_eof();
    std::string bytes(count, '\0');
    read_block(bytes.data(), count);
    return bytes;
}

void diskfile::raise_read_error() const {
    if (at_end()) throw unexpected_eof();
    throw cant_read_file();
}

std::optional<std::string> diskfile::read_line() {
    // One byte more shows whether the limit falls inside a character.
    const auto bytes = stream_ ? quorin::read_line(stream_, max_line_length + 1) : std::nullopt;
    if (!bytes) return std::nullopt;
    return decode_text(cut_utf8(*bytes, max_line_length));
}

std::optional<std::string> diskfile::read_raw_line() {
    return stream_ ? quorin::read_line(stream_) : std::nullopt;
}

void diskfile::puts(std::string_view text) {
    if (!stream_ || (!text.empty() && ::fwrite_unlocked(text.data(), 1, text.size(), stream_) != text.size()))
        raise_text_write_error();
    if (flush_after_write_) flush();
}

void diskfile::printf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const std::string text = vformat_text(format, arguments);
    va_end(arguments);
    puts(text);
}

diskfile_bookmark::~diskfile_bookmark() {
    try {
        file_.seek(position_);
    } catch (const file_exception&) {
        // The file is closed or broken, which its next use reports.
    }
}

std::string read_whole_file(const pathspec& path) {
    diskfile file(path, "rb");
    return file.read_bytes(file.length());
}

}  // namespace quorin
