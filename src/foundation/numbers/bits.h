// Questions about the bits of a 32-bit word.
#pragma once

#include <bit>
#include <cstdint>

namespace quorin {

// -1 when no bit is set.
constexpr int lowest_set_bit(std::uint32_t word) {
    return word == 0 ? -1 : std::countr_zero(word);
}

constexpr int count_set_bits(std::uint32_t word) {
    return std::popcount(word);
}

constexpr bool has_single_bit(std::uint32_t word) {
    return std::has_single_bit(word);
}

}  // namespace quorin
