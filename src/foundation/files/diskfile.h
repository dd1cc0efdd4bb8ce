// An open file: numbers in a chosen byte order, blocks with progress, lines and formatted text.
//
// Every failure is an exception. The file is locked while it is open, and line ends are never translated.
// A writer must call close(): the last bytes reach the disk only then, and the destructor cannot report a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/files/byte_order.h"
#include "foundation/files/pathspec.h"

namespace quorin {

class progress_reporter;

enum class seek_origin { start = SEEK_SET, current = SEEK_CUR, end = SEEK_END };

inline constexpr std::size_t max_line_length = 1000;

// The bytes of the next line, which ends with LF, CR or CR LF; what lies past `max_length` is dropped. A file that ends
// with a line end gives one empty line more, and after that nothing.
std::optional<std::string> read_line(std::FILE* stream, std::size_t max_length = max_line_length);

class diskfile {
public:
    // Blocks are moved in pieces of this size, with a progress report after each.
    static constexpr std::size_t piece_size = 256 * 1024;

    diskfile() = default;
    diskfile(const pathspec& path, std::string_view mode) { open(path, mode); }
    virtual ~diskfile();
    diskfile(const diskfile&) = delete;
    diskfile& operator=(const diskfile&) = delete;

    // The modes are those of fopen. Throws bad_fid, cant_create_file, cant_open_file or file_not_found.
    void open(const pathspec& path, std::string_view mode);
    void attach(std::FILE* stream);  // takes it over
    std::FILE* detach();             // gives it up, still open
    void close();
    bool is_open() const { return stream_ != nullptr; }
    const pathspec& path() const { return path_; }  // as opened; empty for a stream that was attached
    bool is_writing() const { return writing_; }

    void flush();
    void sync();  // returns once the disk has it all
    void set_flush_after_write(bool on) { flush_after_write_ = on; }

    // Position

    std::int64_t tell() const;
    void seek(std::int64_t offset, seek_origin origin = seek_origin::start);
    void rewind() { seek(0); }
    bool at_end() const;
    std::int64_t length() const { return writing_ ? measure_length() : length_; }
    std::int64_t measure_length() const;
    std::int64_t remaining() const;  // for checking a stored count before memory is spent on it

    // Numbers. Without an order of its own a call uses the file's.

    byte_order default_order() const { return order_; }
    void set_byte_order(byte_order order) { order_ = order; }
    void swap_byte_order();  // throws file_exception when no order was chosen

    template <class Number>
    requires std::is_arithmetic_v<Number> Number read_value(byte_order order = {}) {
        Number value;
        read_block(&value, sizeof value);
        return in_byte_order(value, applying(order));
    }

    template <class Number>
    requires std::is_arithmetic_v<Number>
    void write_value(Number value, byte_order order = {}) {
        value = in_byte_order(value, applying(order));
        write_block(&value, sizeof value);
    }

    std::uint8_t read_byte() { return read_value<std::uint8_t>(); }
    std::int16_t read_int16(byte_order order = {}) { return read_value<std::int16_t>(order); }
    std::uint16_t read_uint16(byte_order order = {}) { return read_value<std::uint16_t>(order); }
    std::int32_t read_int32(byte_order order = {}) { return read_value<std::int32_t>(order); }
    std::uint32_t read_uint32(byte_order order = {}) { return read_value<std::uint32_t>(order); }

    void write_byte(std::uint8_t value) { write_value(value); }
    void write_int16(std::int16_t value, byte_order order = {}) { write_value(value, order); }
    void write_uint16(std::uint16_t value, byte_order order = {}) { write_value(value, order); }
    void write_int32(std::int32_t value, byte_order order = {}) { write_value(value, order); }
    void write_uint32(std::uint32_t value, byte_order order = {}) { write_value(value, order); }

    // Blocks, as they are

    void read_block(void* buffer, std::size_t count, progress_reporter* progress = nullptr);
    void write_block(const void* data, std::size_t count, progress_reporter* progress = nullptr);
    std::string read_bytes(std::size_t count);  // safe with a count that the file itself supplied

    // unexpected_eof at the end of the file, else cant_read_file.
    [[noreturn]] void raise_read_error() const;

    // Text

    std::optional<std::string> read_line();      // as UTF-8
    std::optional<std::string> read_raw_line();  // for paths and fixed columns
    void puts(std::string_view text);
    [[gnu::format(printf, 2, 3)]] void printf(const char* format, ...);

protected:
    // A log takes no lock, so that it can be watched, and a failure to write it stops nothing.
    struct as_log {};
    explicit diskfile(as_log) : is_log_(true) {}

    // The object has just been given a new stream.
    virtual void on_opened() {}

private:
    byte_order applying(byte_order order) const { return order == byte_order::as_stored ? order_ : order; }
    void adopt(std::FILE* stream, bool writing);
    void raise_text_write_error() const;

    std::FILE* stream_ = nullptr;
    pathspec path_;
    std::int64_t length_ = 0;
    byte_order order_ = byte_order::as_stored;
    bool writing_ = false;
    bool flush_after_write_ = false;
    bool is_log_ = false;
};

// Returns the file to its present position at the end of the scope.
class diskfile_bookmark {
public:
    explicit diskfile_bookmark(diskfile& file) : file_(file), position_(file.tell()) {}
    ~diskfile_bookmark();
    diskfile_bookmark(const diskfile_bookmark&) = delete;
    diskfile_bookmark& operator=(const diskfile_bookmark&) = delete;

    std::int64_t position() const { return position_; }

private:
    diskfile& file_;
    std::int64_t position_;
};

// All of a file's bytes.
std::string read_whole_file(const pathspec& path);

}  // namespace quorin
