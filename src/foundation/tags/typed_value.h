// The forms in which a number can be stored, and the conversions to and from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorin {

// The codes are stored.
enum class value_type : std::uint16_t {
    none = 0,
    binary = 1,  // bytes of any length
    int8 = 2,
    uint8 = 3,
    int16 = 4,
    uint16 = 5,
    int32 = 6,
    uint32 = 7,
    float32 = 8,
    float64 = 9,
    int64 = 10,
    uint64 = 11,
    half = 12,
    int24 = 13,  // the two 24-bit forms alone have their most significant byte first
    uint24 = 14,
    fixed_16_16 = 15,
};

// Both throw code_error for a code that is not in the list.
std::size_t size_of_type(value_type type);
std::string_view type_name(value_type type);

// The memory holds size_of_type(type) bytes, at any alignment. Integers are truncated towards zero. Both throw
// code_error for none, binary, half and the 64-bit integers.
void store_typed(double value, value_type type, void* destination);
double load_typed(value_type type, const void* source);

}  // namespace quorin
