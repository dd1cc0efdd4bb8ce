// A tree of named, typed values in one flat block, which is how a heightfield crosses the clipboard.
//
// The records lie end to end, each branch before its children. A block may come from another program, so nothing in
// it is trusted. All errors are general_errors; those of reading say in the user's words what is wrong with the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "foundation/memory/tracked_array.h"
#include "foundation/tags/typed_value.h"

namespace quorin {

enum class tag_mode { closed, reading, writing };

// Whether another record of the same level follows.
enum class tag_position { more, last };

class root_tag {
public:
    static constexpr std::size_t header_size = 36;

    // The room that records need, for sizing the block beforehand.
    static constexpr std::size_t record_size(std::size_t data_size) { return header_size + data_size; }
    static std::size_t records_size(std::size_t count, value_type type, std::size_t values_per_record);

    root_tag() = default;

    // Looks at somebody else's block, which cannot be written.
    explicit root_tag(std::span<const std::byte> block) : borrowed_(block) {}

    // Owns a block of zeros, to be written.
    explicit root_tag(std::size_t size);

    // Writes into somebody else's room, such as the clipboard's, which must outlive it.
    static root_tag writing_into(std::span<std::byte> room) {
        root_tag tree(std::span<const std::byte>{room});
        tree.room_ = room;
        return tree;
    }

    // Takes a copy of the other's block, with its offset and mode. An edit keeps the clipboard's contents this way.
    void copy_buffer(const root_tag& other);

    std::span<const std::byte> bytes() const { return owned_.empty() ? borrowed_ : owned_.span(); }
    std::size_t offset() const { return offset_; }
    tag_mode mode() const { return mode_; }

    // Opens the block at its start. It must be closed.
    void begin(tag_mode mode);
    void end() { mode_ = tag_mode::closed; }

    // Each appends a record. A name has at most 15 ASCII characters, and a branch at least one child.
    void write_branch(std::string_view name, tag_position position);
    void write(std::string_view name, tag_position position, value_type type, std::span<const std::byte> data = {});
    void write_int32(std::string_view name, std::int32_t value, tag_position position);
    void write_float64(std::string_view name, double value, tag_position position);

    // Appends a binary record and returns its data, which are not aligned, for the caller to fill.
    std::span<std::byte> reserve(std::string_view name, tag_position position, std::size_t size);

    // The data of the leaf at a path such as "body/heixels/data". These work in any mode.
    std::optional<std::span<const std::byte>> find(std::string_view path) const;
    std::int32_t read_int32(std::string_view path, std::int32_t if_absent) const;
    double read_float64(std::string_view path, double if_absent) const;

private:
    std::span<std::byte> append(std::string_view name, std::uint16_t flags, value_type type, std::size_t size);

    std::span<const std::byte> borrowed_;
    std::span<std::byte> room_;  // when the borrowed block may be written
    tracked_array<std::byte> owned_;
    std::size_t offset_ = 0;
    tag_mode mode_ = tag_mode::closed;
};

}  // namespace quorin
