// The path of a file or folder.
//
// Paths are built with "/", but "\" separates too, because documents and scripts travel between systems. Stored
// records and dialogs rely on the limit of 260 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

enum class path_kind { unknown = 0, file = 1, folder = 2 };

// What follows the last separator, or all of the text.
std::string_view file_name_part(std::string_view path);

// What precedes the last separator; empty when there is none.
std::string_view strip_file_name(std::string_view path);

// The extension, without its dot. Throws length_error when it has 16 characters or more.
std::string extension_of(std::string_view path);

// The text to hand to the system or to a library: every "\" has become "/".
std::string native_path(std::string_view path);

class pathspec {
public:
    static constexpr std::size_t max_length = 260;

    pathspec() = default;
    pathspec(std::string_view text) { assign(text); }
    pathspec(const std::string& text) { assign(text); }
    pathspec(const char* text) { assign(text); }

    const std::string& str() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    std::string native() const { return native_path(text_); }
    operator std::string_view() const { return text_; }
    bool empty() const { return text_.empty(); }

    // Names are compared with regard to case, extensions without.
    bool equals(std::string_view other) const { return text_ == other; }
    bool operator==(const pathspec&) const = default;

    // Its parts

    std::string_view file_name() const { return file_name_part(text_); }
    std::string_view extension() const;
    bool has_extension(std::string_view extension) const;
    bool has_extension_in(std::string_view list) const;  // separated by blanks, "|" or ";"
    bool name_has_dot() const;
    bool has_folder_part() const;
    bool is_relative() const;
    bool is_valid() const;

    // Changing it

    void assign(std::string_view text);              // drops one trailing separator; throws length_error
    void append(std::string_view name);              // throws filesystem_exception when the path would grow too long
    void to_parent();                                // throws filesystem_exception when there is no folder part
    void set_extension(std::string_view extension);  // an empty one removes the dot too; throws length_error
    void fold_extension();                           // map.png becomes map_dot_png
    void set_to_current_folder();
    void make_absolute(std::string_view base);  // resolves "." and ".." in the text, without asking the system

    // Becomes an unused name in the temporary folder.
    void make_temp_name(std::string_view extension = {}, path_kind kind = path_kind::file);

    // Changed copies

    pathspec operator/(std::string_view name) const;
    pathspec parent() const;
    pathspec with_extension(std::string_view extension) const;

    // What it names on disk

    // As a file: whether its folder lists the name. So a folder counts, and a name without folder part does not.
    bool exists(path_kind kind = path_kind::file) const;
    path_kind kind() const;
    bool outside_system_folders() const;  // throws filesystem_exception when there is no folder part
    std::int64_t size_on_disk(path_kind kind) const;
    void create(path_kind kind) const;
    void remove(path_kind kind = path_kind::unknown) const;  // a folder goes with all that is in it

private:
    std::string text_;
};

}  // namespace quorin
