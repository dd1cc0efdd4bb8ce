// Where red, green and blue lie in a pixel of one 16-bit word.
#pragma once

#include <cstdint>

#include "foundation/color/color.h"
#include "foundation/numbers/bits.h"

namespace quorin {

// The mask's bits must be adjacent, because the largest value is worked out from their count
// alone. 0x03E0 has a shift of 5, five bits and a maximum of 31.
struct channel_mask {
    std::uint32_t mask = 0;

    constexpr int shift() const { return lowest_set_bit(mask); }
    constexpr int bits() const { return count_set_bits(mask); }
    constexpr std::uint32_t max() const { return (1u << bits()) - 1; }

    // The mask must have at least one bit, or this divides by zero.
    constexpr float level_in(std::uint16_t word) const {
        return static_cast<float>((word & mask) >> shift()) / static_cast<float>(max());
    }

    // For a channel of at most eight bits.
    constexpr std::uint32_t pack(std::uint8_t byte) const { return std::uint32_t{byte} >> (8 - bits()) << shift(); }

    friend constexpr bool operator==(channel_mask, channel_mask) = default;
};

// Starts with five bits a channel and the top bit unused.
struct channel_masks {
    channel_mask red{0x7C00};
    channel_mask green{0x03E0};
    channel_mask blue{0x001F};

    constexpr _RGBcolor unpack(std::uint16_t word) const {
        return {red.level_in(word), green.level_in(word), blue.level_in(word)};
    }
    // Low bits are cut off, not rounded: 255, 128, 0 becomes 31, 16, 0, which is 0x7E00 with the
    // default masks. Adding works as long as the masks do not overlap.
    constexpr std::uint16_t pack(packed_color color) const {
        return static_cast<std::uint16_t>(red.pack(color.red) + green.pack(color.green) + blue.pack(color.blue));
    }

    friend constexpr bool operator==(const channel_masks&, const channel_masks&) = default;
};

}  // namespace quorin
