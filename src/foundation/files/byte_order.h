// The order of the bytes of a stored number.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace quorin {

enum class byte_order : std::int32_t { as_stored = 0, little_endian = 1, big_endian = 2 };

static_assert(std::endian::native == std::endian::little, "archived items are copies of little-endian memory");
inline constexpr byte_order native_byte_order = byte_order::little_endian;

constexpr bool needs_swap(byte_order order) {
    return order != byte_order::as_stored && order != native_byte_order;
}

template <class Number>
constexpr Number swap_bytes(Number value) {
    auto bytes = std::bit_cast<std::array<std::byte, sizeof(Number)>>(value);
    std::ranges::reverse(bytes);
    return std::bit_cast<Number>(bytes);
}

// From the machine's order to the given one, which is the same as back.
template <class Number>
constexpr Number in_byte_order(Number value, byte_order order) {
    return needs_swap(order) ? swap_bytes(value) : value;
}

// Reverses each of `count` items of 16, 32 or 64 bits in place. Items of other sizes are left alone.
void swap_array(void* data, std::size_t count, int bits);

}  // namespace quorin
