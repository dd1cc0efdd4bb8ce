// Everything that Mesaform throws. Errors are thrown by value, caught by reference, and own their text.
#pragma once

#include <string>
#include <string_view>
#include <utility>

// Declares an error whose text is always the same.
#define QUORIN_DECLARE_ERROR(name, base, text)                                    \
    class name : public base {                                                    \
    public:                                                                       \
        name() : base(::quorin::error_text{text}) {}                              \
                                                                                  \
    protected:                                                                    \
        explicit name(::quorin::error_text message) : base(std::move(message)) {} \
    }

namespace quorin {

// The text that an error class hands down to its base.
struct error_text {
    std::string text;
};

// The root of our errors. It stands apart from std::exception, which callers treat differently.
class exception {
public:
    exception() : text_("unknown error") {}
    virtual ~exception() = default;

    virtual const char* what() const noexcept { return text_.c_str(); }

protected:
    explicit exception(error_text message) : text_(std::move(message.text)) {}

private:
    std::string text_;
};

class general_error : public exception {
public:
    explicit general_error(std::string message) : exception({std::move(message)}) {}
};

// Memory

QUORIN_DECLARE_ERROR(memory_exception, exception, "memory subsystem failure");
QUORIN_DECLARE_ERROR(memory_full_exception, memory_exception, "memory full");
QUORIN_DECLARE_ERROR(fatal_memory_exception, memory_exception, "internal memory manager error (fatal)");

// The contents of files

QUORIN_DECLARE_ERROR(file_exception, exception, "unknown file error");
QUORIN_DECLARE_ERROR(cant_read_file, file_exception, "can't read file");
// Says which file and the system's reason when it has them.
class cant_write_file : public file_exception {
public:
    cant_write_file() : file_exception(error_text{"can't write to file"}) {}
    cant_write_file(std::string_view path, int system_error);
};

QUORIN_DECLARE_ERROR(cant_seek_in_file, file_exception, "can't seek within file");
QUORIN_DECLARE_ERROR(unexpected_eof, file_exception, "unexpected end of file encountered");
QUORIN_DECLARE_ERROR(bad_filetype, file_exception, "unsupported file type");
QUORIN_DECLARE_ERROR(bad_fileversion, file_exception, "unsupported file version");
QUORIN_DECLARE_ERROR(file_empty, file_exception, "file empty");
QUORIN_DECLARE_ERROR(bad_fileitem, file_exception, "invalid or unsupported file content");
QUORIN_DECLARE_ERROR(fileitem_not_found, file_exception, "file does not contain requested item");

// Paths and folders

QUORIN_DECLARE_ERROR(filesystem_exception, exception, "filesystem problem");

class bad_fid : public filesystem_exception {
public:
    explicit bad_fid(std::string_view path = {});

    const std::string& path() const { return path_; }

protected:
    bad_fid(error_text message, std::string_view path);

private:
    std::string path_;
};

class cant_open_file : public bad_fid {
public:
    explicit cant_open_file(std::string_view path);
};

class cant_create_file : public bad_fid {
public:
    explicit cant_create_file(std::string_view path);
    cant_create_file(std::string_view path, int system_error);  // with the system's reason, when there is one
};

class file_not_found : public filesystem_exception {
public:
    file_not_found();
    explicit file_not_found(std::string_view path);
};

class folder_not_found : public filesystem_exception {
public:
    explicit folder_not_found(std::string_view path);
};

// Values and operations

QUORIN_DECLARE_ERROR(range_error, exception, "range error");
QUORIN_DECLARE_ERROR(length_error, exception, "object (string?) has invalid length");
QUORIN_DECLARE_ERROR(invalid_argument, exception, "invalid argument");
QUORIN_DECLARE_ERROR(null_pointer_argument, exception, "null pointer argument");
QUORIN_DECLARE_ERROR(unfindable_object, exception, "unfindable object");
QUORIN_DECLARE_ERROR(multiple_singleton_error, exception, "a singleton was instanced more than once");
QUORIN_DECLARE_ERROR(user_cancelled_process, exception, "operation stopped");
QUORIN_DECLARE_ERROR(math_error, exception, "mathematical error");
QUORIN_DECLARE_ERROR(invalid_hf, exception, "invalid heightfield");
// An object asked for an operation that it does not offer (a read-only format asked to write, say).
QUORIN_DECLARE_ERROR(function_not_supported, exception, "function not supported");

class enum_error : public range_error {
public:
    explicit enum_error(int value);
};

class unknown_action : public exception {
public:
    explicit unknown_action(std::string_view action);
};

// The system around us

QUORIN_DECLARE_ERROR(gdi_error, exception, "GDI error");
QUORIN_DECLARE_ERROR(dlgitem_subclass_error, exception, "can't subclass dialog item");
QUORIN_DECLARE_ERROR(library_not_loaded, exception, "library not loaded");
QUORIN_DECLARE_ERROR(network_exception, exception, "network error");
QUORIN_DECLARE_ERROR(registry_error, exception, "registry error");
QUORIN_DECLARE_ERROR(OpenGL_error, exception, "OpenGL error");
QUORIN_DECLARE_ERROR(kernfile_cantread, exception, "can't read font's kerning info file");
QUORIN_DECLARE_ERROR(tablet_context_error, exception, "graphics tablet context error");

class url_exception : public exception {};
class url_invalid : public url_exception {};

class function_not_found : public exception {
public:
    explicit function_not_found(std::string_view function);
};

class raytracer_error : public exception {
public:
    explicit raytracer_error(std::string message) : exception({std::move(message)}) {}
};

// The arguments of a macro line

class script_args_exception : public exception {
protected:
    explicit script_args_exception(error_text message) : exception(std::move(message)) {}
};

QUORIN_DECLARE_ERROR(script_arg_not_found_error, script_args_exception, "argument not found");
QUORIN_DECLARE_ERROR(script_arg_syntax_error, script_args_exception, "syntax error");
QUORIN_DECLARE_ERROR(script_arg_enum_error, script_args_exception, "symbolic constant (enum) error");
QUORIN_DECLARE_ERROR(script_arg_rangecheck_error, script_args_exception, "rangecheck error");

// Keyword files: shape lists and markers

QUORIN_DECLARE_ERROR(scene_parser_context_exception, exception, "unknown scene description error");
QUORIN_DECLARE_ERROR(bad_argument, scene_parser_context_exception, "invalid keyword argument");
QUORIN_DECLARE_ERROR(bad_boolean_argument, bad_argument, "invalid boolean keyword argument");
QUORIN_DECLARE_ERROR(bad_numeric_argument, bad_argument, "invalid numeric keyword argument");
QUORIN_DECLARE_ERROR(bad_string_argument, bad_argument, "invalid string keyword argument");
QUORIN_DECLARE_ERROR(bad_color_argument, bad_argument, "invalid color keyword argument");
QUORIN_DECLARE_ERROR(end_of_context, scene_parser_context_exception, "end of context");
QUORIN_DECLARE_ERROR(bad_version, scene_parser_context_exception, "shapes list file is too new for this program");
QUORIN_DECLARE_ERROR(data_missing, scene_parser_context_exception, "prior data item needed but not supplied");
QUORIN_DECLARE_ERROR(array_overflow, scene_parser_context_exception, "array overflow");
QUORIN_DECLARE_ERROR(bad_keyword, scene_parser_context_exception, "invalid keyword encountered");

// What follows is thrown too, but is no quorin::exception: a handler for those lets these pass.

// The user cancelled a dialog or a confirmation. The operation ends without a message.
class dialog_cancelled {};

// A text file could not be understood. Its reader words the message.
struct text_parser_exception {
    std::string message;
    int line = 0;
};

// There was no room for the temporary copy of an archived array.
enum class mempointer_exception { no_memory = 0 };

// A low-level failure that has nothing but its text, which the user gets to see.
class text_error {
public:
    explicit text_error(std::string text) : text_(std::move(text)) {}

    const char* what() const noexcept { return text_.c_str(); }

private:
    std::string text_;
};

// A text and a code meant for the thrower's own caller. If they get further, they are reported as unknown errors.
struct string_error {
    std::string text;
};

struct code_error {
    int code = 0;
};

}  // namespace quorin

namespace mesaform {

QUORIN_DECLARE_ERROR(shader_error, quorin::exception, "shader error");

}  // namespace mesaform
