// Reads fields one after another from a block of memory that it does not own.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

#include "foundation/errors/exceptions.h"

namespace quorin {

// The position counts bits, but fields begin and end on whole bytes.
class bitstream {
public:
    bitstream() = default;
    bitstream(const void* data, std::size_t byte_length) { init(data, byte_length); }

    void init(const void* data, std::size_t byte_length) {
        bytes_ = {static_cast<const std::byte*>(data), byte_length};
        bit_position_ = 0;
    }

    void advance(std::size_t bits) { bit_position_ += bits; }
    bool at_end() const { return bit_position_ / 8 >= bytes_.size(); }

    // Throws unexpected_eof.
    void read(std::size_t bits, void* out) {
        if (at_end() || bits / 8 > bytes_.size() - bit_position_ / 8) throw unexpected_eof();
        std::memcpy(out, bytes_.data() + bit_position_ / 8, bits / 8);
        advance(bits);
    }

    template <class Field>
    Field read() {
        Field field;
        read(sizeof field * 8, &field);
        return field;
    }

private:
    std::span<const std::byte> bytes_;
    std::size_t bit_position_ = 0;
};

}  // namespace quorin
