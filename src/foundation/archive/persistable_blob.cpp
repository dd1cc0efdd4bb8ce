/*
 * Stores and loads a typed, versioned block as a header followed by its payload. Reading checks
 * the header first and keeps the size and byte order it found, which the payload step and
 * subclasses then rely on.
 */
#include "foundation/archive/persistable_blob.h"

#include <limits>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"

namespace quorin {
namespace {

constexpr std::uint16_t order_mark = 1;

}  // namespace

void persistable_blob::assign(const persistable_blob& other) {
    persistable_blob::operator=(other);
}

void persistable_blob::read(diskfile& file) {
    read_header(file);
    read_payload(file);
}

void persistable_blob::read_header(diskfile& file) {
    const std::string_view name = type_name();
    // The length is compared first, so a wrong one never decides how many bytes are read.
    if (file.read_byte() != name.size() || file.read_bytes(name.size()) != name) throw bad_filetype();
    // A mark of 1 written in the other order reads as 256. The swap must come before the version
    // and size, the first wider numbers that depend on it.
    if (file.read_uint16() != order_mark) file.swap_byte_order();
    stored_order_ = file.default_order();
    if (file.read_int32() != version_) throw bad_fileversion();
    stored_size_ = file.read_uint32();
}

void persistable_blob::read_payload(diskfile& file) {
    // A smaller payload is accepted: it overwrites only the first stored_size_ bytes, and the rest
    // keep their values.
    if (stored_size_ > payload_size()) throw bad_fileitem();
    file.read_block(data(), stored_size_);
}

void persistable_blob::write(diskfile& file) const {
    write_header(file);
    write_payload(file);
}

void persistable_blob::write_header(diskfile& file) const {
    write_header_for(file, payload_size());
}

void persistable_blob::write_header_for(diskfile& file, std::size_t written_size) const {
    const std::string_view name = type_name();
    if (name.size() > std::numeric_limits<std::uint8_t>::max()) throw length_error();
    if (written_size > std::numeric_limits<std::uint32_t>::max()) throw cant_write_file();
    file.write_byte(static_cast<std::uint8_t>(name.size()));
    file.write_block(name.data(), name.size());
    file.write_uint16(order_mark);
    file.write_int32(version_);
    file.write_uint32(static_cast<std::uint32_t>(written_size));
}

void persistable_blob::write_payload(diskfile& file) const {
    file.write_block(const_data(), payload_size());
}

}  // namespace quorin
