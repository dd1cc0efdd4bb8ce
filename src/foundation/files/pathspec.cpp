// The operations of a path that need no more than its text.
#include "foundation/files/pathspec.h"

#include <algorithm>
#include <filesystem>

#include "foundation/errors/exceptions.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view separators = "/\\";
constexpr std::size_t max_extension_length = 16;

bool is_separator(char c) {
    return separators.find(c) != npos;
}

bool has_drive_letter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':';
}

// The dot is sought in the file name alone, so "a.b/c" has no extension. ".profile" yields
// "profile", and "x." yields an empty one, just like a name without a dot.
std::string_view extension_part(std::string_view path) {
    const std::string_view name = file_name_part(path);
    const auto dot = name.rfind('.');
    return dot == npos ? std::string_view() : name.substr(dot + 1);
}

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be negative
// and count as control characters.
bool is_forbidden(char c) {
    return static_cast<unsigned char>(c) < ' ' || std::string_view("\"*<>?|").find(c) != npos;
}

}  // namespace

std::string_view file_name_part(std::string_view path) {
    const auto separator = path.find_last_of(separators);
    return separator == npos ? path : path.substr(separator + 1);
}

std::string_view strip_file_name(std::string_view path) {
    const auto separator = path.find_last_of(separators);
    return separator == npos ? std::string_view() : path.substr(0, separator);
}

std::string extension_of(std::string_view path) {
    const std::string_view extension = extension_part(path);
    if (extension.size() >= max_extension_length) throw length_error();
    return std::string(extension);
}

std::string native_path(std::string_view path) {
    std::string native(path);
    std::ranges::replace(native, '\\', '/');
    return native;
}

std::string_view pathspec::extension() const {
    return extension_part(text_);
}

bool pathspec::has_extension(std::string_view wanted) const {
    return equals_nocase(extension(), wanted);
}

bool pathspec::has_extension_in(std::string_view list) const {
    while (!list.empty()) {
        const std::string_view item = list.substr(0, list.find_first_of(" |;"));
        if (!item.empty() && has_extension(item)) return true;
        // For "png|jpg" the first round removes 4 characters and leaves "jpg". The last item has
        // no separator after it, so the minimum keeps the removal within the list.
        list.remove_prefix(std::min(item.size() + 1, list.size()));
    }
    return false;
}

bool pathspec::name_has_dot() const {
    return file_name().find('.') != npos;
}

bool pathspec::has_folder_part() const {
    return text_.find_first_of(separators) != npos;
}

// A drive letter counts as absolute on every system, so make_absolute leaves "C:/a" as it is.
bool pathspec::is_relative() const {
    return !text_.starts_with('/') && !has_drive_letter(text_);
}

bool pathspec::is_valid() const {
    if (text_.empty()) return false;
    std::string_view tested = text_;
    if (tested.front() == '"' || tested.back() == '"')
        tested = tested.substr(1, std::max<std::size_t>(tested.size(), 2) - 2);
    return std::ranges::none_of(tested, is_forbidden) && !tested.starts_with(':') &&
           std::ranges::count(tested, ':') <= 1 && !has_extension_in("AUX CON PRN");
}

void pathspec::assign(std::string_view text) {
    if (text.size() > max_length) throw length_error();
    // "/" is kept, since dropping it would turn the root into an empty path. Only one separator
    // goes: "a//" becomes "a/". The length is checked before this, so a text of 261 bytes throws
    // even if it ends in one.
    if (!text.empty() && text != "/" && is_separator(text.back())) text.remove_suffix(1);
    text_ = std::string(text);
}

void pathspec::append(std::string_view name) {
    // Leaves room for the separator: a path of 200 bytes takes a name of 57 and becomes 258 long,
    // while one of 58 throws. The check comes before any change, so a failed call leaves the path
    // as it was.
    if (text_.size() + name.size() >= max_length - 2) throw filesystem_exception();
    const std::string added(name);  // it may be a view of this very path
    if (!text_.empty() && text_ != "/") text_ += '/';
    text_ += added;
}

void pathspec::to_parent() {
    const auto separator = text_.find_last_of(separators);
    if (separator == npos) throw filesystem_exception();
    // "/etc" becomes "/" rather than empty, and "a/b" becomes "a". The root is its own parent, so
    // a loop that climbs must stop there by itself.
    text_.resize(separator == 0 && text_.front() == '/' ? 1 : separator);
}

void pathspec::set_extension(std::string_view extension) {
    if (extension.size() > max_extension_length || text_.size() + extension.size() >= max_length) throw length_error();
    // Without the check on the name, the last dot could belong to a folder: "a.b/c" with "png"
    // must give "a.b/c.png", not "a.png".
    const std::string stem = name_has_dot() ? text_.substr(0, text_.rfind('.')) : text_;
    text_ = extension.empty() ? stem : stem + '.' + std::string(extension);
}

void pathspec::fold_extension() {
    constexpr std::string_view folded_dot = "_dot_";
    if (!name_has_dot()) return;
    // One byte becomes five, so the path grows by 4: 256 bytes still fit, 257 do not.
    if (text_.size() - 1 + folded_dot.size() > max_length) throw length_error();
    text_.replace(text_.rfind('.'), 1, folded_dot);
}

void pathspec::make_absolute(std::string_view base) {
    if (!is_relative()) return;
    // "../c" on the base "/a/b" gives "/a/c". An empty path gives "/a/b/", from which assign drops
    // the last separator. An absolute path returned above, with its ".." unresolved.
    assign((std::filesystem::path(native_path(base)) / native()).lexically_normal().string());
}

pathspec pathspec::operator/(std::string_view name) const {
    pathspec copy = *this;
    copy.append(name);
    return copy;
}

pathspec pathspec::parent() const {
    pathspec copy = *this;
    copy.to_parent();
    return copy;
}

pathspec pathspec::with_extension(std::string_view extension) const {
    pathspec copy = *this;
    copy.set_extension(extension);
    return copy;
}

}  // namespace quorin
