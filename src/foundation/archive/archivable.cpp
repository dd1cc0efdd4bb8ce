/*
 * Carries out the storing and loading that one archive() routine describes. store() and load()
 * pass that routine an archiver set to one direction, and its exchange calls end here as reads or
 * writes of chunk file items, keyed by prefix and name. Plain values take one item, while texts
 * and paths go through the helpers that split them into a length and the bytes.
 */
#include "foundation/archive/archivable.h"

#include <optional>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/encoding.h"

namespace quorin {
namespace {

// Under the key "name", the text "abc" becomes "namel" holding 3 and "named" holding the three
// bytes.
void put_text(chunkfile& file, const std::string& key, std::string_view bytes) {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    file.put_item(key + 'l', sizeof length, &length);
    if (!bytes.empty()) file.put_item(key + 'd', bytes.size(), bytes.data());
}

std::optional<std::uint32_t> get_text_length(chunkfile& file, const std::string& key) {
    std::uint32_t length = 0;
    return file.get_item(key + 'l', sizeof length, &length) ? std::optional(length) : std::nullopt;
}

// A stored text ends at its first NUL.
std::optional<std::string> get_text_bytes(chunkfile& file, const std::string& key, std::size_t length) {
    // put_text() writes no data item for an empty text, so looking for one would make it seem
    // absent.
    if (length == 0) return std::string();
    const auto bytes = file.get_bytes(key + 'd', length);
    return bytes ? std::optional(bytes->substr(0, bytes->find('\0'))) : std::nullopt;
}

std::optional<std::string> get_text(chunkfile& file, const std::string& key, std::size_t capacity) {
    const auto length = get_text_length(file, key);
    // A length above the capacity is turned down before any bytes are read.
    return length && *length <= capacity ? get_text_bytes(file, key, *length) : std::nullopt;
}

}  // namespace

void archivable::store(chunkfile& file, std::string_view prefix) const {
    // The routine is shared with loading; storing changes nothing.
    const_cast<archivable*>(this)->archive(archiver(true, file, prefix));
}

void archivable::load(chunkfile& file, std::string_view prefix) {
    archive(archiver(false, file, prefix));
}

int archiver::version() const {
    return file_->version();
}

bool archiver::has_item(std::string_view name, std::size_t size) const {
    return loading() && file_->seek_item(key(name), size);
}

// Storing answers true, so exchange_required_bytes() can throw cant_read_file only for an item
// missed while loading.
bool archiver::exchange_bytes(std::string_view name, void* data, std::size_t size) const {
    if (loading()) return file_->get_item(key(name), size, data);
    file_->put_item(key(name), size, data);
    return true;
}

void archiver::exchange_required_bytes(std::string_view name, void* data, std::size_t size) const {
    if (!exchange_bytes(name, data, size)) throw cant_read_file();
}

bool archiver::exchange_bool(std::string_view name, bool& value) const {
    // The word starts from the present value, so an absent item gives that value back. When
    // loading, a stored 2 reads as false.
    std::int32_t word = value ? 1 : 0;
    const bool found = exchange(name, word);
    if (loading()) value = word == 1;
    return found;
}

bool archiver::exchange_text(std::string_view name, std::string& text, std::size_t capacity) const {
    if (storing()) {
        put_text(*file_, key(name), encode_text(text, capacity));
        return false;
    }
    const auto bytes = get_text(*file_, key(name), capacity);
    // Assigned only when both length and bytes were found; otherwise the text keeps what it held.
    if (bytes) text = decode_text(*bytes);
    return bytes.has_value();
}

bool archiver::exchange_string(std::string_view name, std::string& text) const {
    if (storing()) {
        put_text(*file_, key(name), encode_text(text));
        return false;
    }
    const auto length = get_text_length(*file_, key(name));
    // A length without its bytes still counts as found here, unlike in exchange_text(), and
    // empties the text.
    if (length) text = decode_text(get_text_bytes(*file_, key(name), *length).value_or(""));
    return length.has_value();
}

bool archiver::exchange_path(std::string_view name, pathspec& path, longer_path longer) const {
    if (storing()) {
        put_text(*file_, key(name), path);
        return false;
    }
    const auto length = get_text_length(*file_, key(name));
    if (!length || (*length > pathspec::max_length && longer == longer_path::ignored)) return false;
    // The bytes are requested at their full stored length even if the path is to be cut. They end
    // at the first NUL before the limit is applied.
    const auto bytes = get_text_bytes(*file_, key(name), *length);
    if (bytes) path.assign(std::string_view(*bytes).substr(0, pathspec::max_length));
    return bytes.has_value();
}

}  // namespace quorin
