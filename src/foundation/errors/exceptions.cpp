/*
 * Composes the texts of errors that name a file, folder, function, action or value, and hands each
 * one down the constructor chain to the root class, which stores it. naming() and with_reason() do
 * the formatting before the base is constructed. Classes based on bad_fid also keep the path
 * itself, so a handler can get it without parsing the message.
 */
#include "foundation/errors/exceptions.h"

#include <cstring>

#include "foundation/text/format_text.h"

namespace quorin {
namespace {

// The view is copied into a string first because %s needs a terminating null, which a string_view
// doesn't promise.
[[gnu::format(printf, 1, 0)]] error_text naming(const char* format, std::string_view name) {
    return {format_text(format, std::string(name).c_str())};
}

// "... \"path\": No space left on device", or without the reason when the system gave none.
[[gnu::format(printf, 1, 0)]] error_text with_reason(const char* format, std::string_view path, int system_error) {
    std::string text = format_text(format, std::string(path).c_str());
    // The reason goes in as an argument, not as part of a format, so a percent sign in it stays
    // plain text.
    if (system_error != 0) text += format_text(": %s", std::strerror(system_error));
    return {std::move(text)};
}

}  // namespace

// An empty path selects a format without %s, which avoids a pair of empty quotes; printf
// formatting ignores the surplus argument.
cant_write_file::cant_write_file(std::string_view path, int system_error)
    : file_exception(path.empty() ? with_reason("can't write to file", path, system_error)
                                  : with_reason("can't write to file \"%s\"", path, system_error)) {}

bad_fid::bad_fid(std::string_view path)
    : bad_fid(error_text{"filesystem pathspec is empty or contains invalid characters"}, path) {}

bad_fid::bad_fid(error_text message, std::string_view path) : filesystem_exception(std::move(message)), path_(path) {}

cant_open_file::cant_open_file(std::string_view path) : bad_fid(naming("can't open file \"%s\"", path), path) {}

cant_create_file::cant_create_file(std::string_view path) : bad_fid(naming("can't create file \"%s\"", path), path) {}

cant_create_file::cant_create_file(std::string_view path, int system_error)
    : bad_fid(with_reason("can't create file \"%s\"", path, system_error), path) {}

file_not_found::file_not_found() : filesystem_exception(error_text{"file not found"}) {}

file_not_found::file_not_found(std::string_view path) : filesystem_exception(naming("file '%s' not found", path)) {}

folder_not_found::folder_not_found(std::string_view path)
    : filesystem_exception(naming("folder '%s' not found", path)) {}

enum_error::enum_error(int value) : range_error(error_text{format_text("bad enum %d", value)}) {}

unknown_action::unknown_action(std::string_view action) : exception(naming("unknown action: \"%s\"", action)) {}

function_not_found::function_not_found(std::string_view function)
    : exception(naming("function '%s' not found", function)) {}

}  // namespace quorin
