/*
 * Stores a reference to a data file as its format number, a location and, when parameters are
 * attached, their own complete blob. The base class frames this payload with its header and calls
 * the overrides here.
 */
#include "foundation/datasets/io_ref.h"

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"

namespace quorin {
namespace {

// The only kind of location that there is.
constexpr std::uint8_t file_path_kind = 0;

}  // namespace

void io_ref::set_location(const pathspec& path, data_format_id format) {
    path_ = path;
    format_ = format;
}

void io_ref::assign(const persistable_blob& other) {
    persistable_blob::assign(other);
    // A blob of another kind yields null, and then only the base header is copied.
    if (const auto* reference = dynamic_cast<const io_ref*>(&other)) assign_location(*reference);
}

void io_ref::read_payload(diskfile& file) {
    const auto format = static_cast<data_format_id>(file.read_int32());
    if (file.read_byte() != file_path_kind) throw bad_fileitem();
    const std::uint32_t length = file.read_uint32();
    // Checked before read_bytes, so that a damaged length cannot ask for a huge string.
    if (length > pathspec::max_length) throw length_error();
    set_location(file.read_bytes(length).c_str(), format);  // a path ends at its first NUL
    // The parameters read their own header and payload, so the matching object must be attached
    // beforehand.
    if (params_) params_->read(file);
}

void io_ref::write_payload(diskfile& file) const {
    file.write_int32(static_cast<std::int32_t>(format_));
    file.write_byte(file_path_kind);
    file.write_uint32(static_cast<std::uint32_t>(path_.str().size()));
    file.write_block(path_.c_str(), path_.str().size());
    if (params_) params_->write(file);
}

std::size_t io_ref::payload_size() const {
    return 2 * sizeof(std::int32_t) + path_.str().size() + (params_ ? params_->payload_size() : 0);
}

void* io_ref::data() {
    // The payload is written field by field, so there is no single block to point to.
    throw code_error{0};
}

}  // namespace quorin
