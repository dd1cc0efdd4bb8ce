// A block of binary data that says what it is: file references, and the parameters of formats and plug-ins.
//
// Stored as the type name (after a length byte), a 16-bit 1 that shows the byte order, the version and the payload's
// size (32 bits each), and the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/files/byte_order.h"

namespace quorin {

class diskfile;

class persistable_blob {
public:
    virtual ~persistable_blob() = default;

    virtual std::string_view type_name() const = 0;
    virtual std::string description() const { return {}; }  // for the user

    // The payload in memory.
    virtual std::size_t payload_size() const = 0;
    virtual void* data() = 0;
    const void* const_data() const { return const_cast<persistable_blob*>(this)->data(); }

    // Copies the header. A subclass also copies the payload of a blob of its own type and version.
    virtual void assign(const persistable_blob& other);

    std::int32_t version() const { return version_; }

    // What the last header read had to say. A subclass swaps its payload by the order.
    std::size_t stored_size() const { return stored_size_; }
    byte_order stored_order() const { return stored_order_; }

    // Throws bad_filetype for another type and bad_fileversion for any other version. To accept both byte orders, give
    // the file one of them first.
    virtual void read(diskfile& file);
    virtual void read_header(diskfile& file);
    virtual void read_payload(diskfile& file);  // throws bad_fileitem when it is larger than payload_size()

    virtual void write(diskfile& file) const;
    virtual void write_header(diskfile& file) const;
    virtual void write_payload(diskfile& file) const;

protected:
    explicit persistable_blob(std::int32_t version = 0) : version_(version) {}
    persistable_blob(const persistable_blob&) = default;
    persistable_blob& operator=(const persistable_blob&) = default;

    void write_header_for(diskfile& file, std::size_t written_size) const;
    // For a kind whose version is only known when it is made, such as a plug-in's settings.
    void set_version(std::int32_t version) { version_ = version; }

private:
    std::int32_t version_;
    std::uint32_t stored_size_ = 0;
    byte_order stored_order_ = byte_order::as_stored;
};

}  // namespace quorin
