/*
 * Writes and reads a container of named, sized items behind a four-byte signature and a version
 * byte. Writers append in order. Readers look items up in a directory that the first lookup after
 * opening builds by walking the item headers. A lookup moves the file position to the item's data,
 * and the typed getters read from there.
 */
#include "foundation/archive/chunkfile.h"

#include <limits>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

constexpr std::size_t signature_size = 4;
constexpr std::int64_t first_item_offset = signature_size + 1;

}  // namespace

void chunkfile::write_header(std::string_view signature, int version) {
    if (signature.size() != signature_size) throw invalid_argument();
    version_ = version;
    rewind();
    write_block(signature.data(), signature_size);
    write_byte(static_cast<std::uint8_t>(version));
}

void chunkfile::put_item(std::string_view name, std::size_t size, const void* data, progress_reporter* progress) {
    put_item_header(name, size);
    write_block(data, size, progress);
}

void chunkfile::put_item_header(std::string_view name, std::size_t size) {
    // Both limits are checked before the first byte goes out, so a refused item leaves no partial
    // header behind.
    if (name.size() > max_name_length) throw length_error();
    if (size > std::numeric_limits<std::uint32_t>::max()) throw cant_write_file();
    write_byte(static_cast<std::uint8_t>(name.size()));
    write_block(name.data(), name.size());
    write_uint32(static_cast<std::uint32_t>(size));
}

void chunkfile::put_int32(std::string_view name, std::int32_t value) {
    put_item_header(name, sizeof value);
    write_int32(value);
}

int chunkfile::read_header(std::string_view signature) {
    rewind();
    if (read_bytes(signature_size) != signature) {
        close();
        throw bad_filetype();
    }
    return version_ = read_byte();
}

// Finding an item does not promise that its data is complete. A miss may also move the file
// position, since building the directory walks the file.
bool chunkfile::seek_item(std::string_view name, std::size_t size) {
    if (directory_is_stale_) build_directory();
    const auto found = data_offsets_.find({std::string(name), size});
    if (found == data_offsets_.end()) return false;
    seek(found->second);
    return true;
}

bool chunkfile::seek_whole_item(std::string_view name, std::size_t size) {
    if (!seek_item(name, size)) return false;
    // Checked after the seek, because remaining() has to count from the start of the item's data.
    if (std::cmp_greater(size, remaining())) throw unexpected_eof();
    return true;
}

bool chunkfile::get_item(std::string_view name, std::size_t size, void* out, progress_reporter* progress) {
    if (!seek_whole_item(name, size)) return false;
    read_block(out, size, progress);
    return true;
}

std::optional<std::string> chunkfile::get_bytes(std::string_view name, std::size_t size) {
    if (!seek_item(name, size)) return std::nullopt;
    return read_bytes(size);
}

std::optional<std::int32_t> chunkfile::get_int32(std::string_view name) {
    // An item of this name with any size but four bytes counts as absent.
    if (!seek_item(name, sizeof(std::int32_t))) return std::nullopt;
    return read_int32();
}

std::int32_t chunkfile::get_int32_required(std::string_view name) {
    if (const auto value = get_int32(name)) return *value;
    throw fileitem_not_found();
}

std::optional<bool> chunkfile::get_bool(std::string_view name) {
    if (const auto word = get_int32(name)) return *word != 0;
    return std::nullopt;
}

bool chunkfile::ends_with_whole_item() {
    if (directory_is_stale_) build_directory();
    return !is_cut_;
}

bool chunkfile::is_cut_short() {
    // The order matters: ends_with_whole_item() brings the directory up to date before its
    // emptiness is tested.
    if (!ends_with_whole_item() || data_offsets_.empty()) return true;
    return seek_item(last_item_announced, 0) && !seek_item(last_item, 0);
}

void chunkfile::build_directory() {
    data_offsets_.clear();
    is_cut_ = false;
    seek(first_item_offset);
    try {
        while (!at_end()) {
            std::string name = read_bytes(read_byte());
            const std::uint32_t size = read_uint32();
            // The offset is that of the data, just past the size. A first item named "end" has its
            // header at 5 and its data at 5 + 1 + 3 + 4 = 13. try_emplace leaves an earlier entry
            // of the same key in place.
            data_offsets_.try_emplace({std::move(name), size}, tell());
            // An item that claims 100 bytes with 40 left is already listed, but the walk stops
            // there, as no header can follow it.
            is_cut_ = size > remaining();
            if (is_cut_) break;
            seek(size, seek_origin::current);
        }
    } catch (const unexpected_eof&) {
        // The file ends inside an item's header. The items before it are still good.
        is_cut_ = true;
    }
    // Reached after a cut too, so the items found are kept. Any other exception leaves the
    // directory stale, and the next lookup walks again.
    directory_is_stale_ = false;
}

}  // namespace quorin
