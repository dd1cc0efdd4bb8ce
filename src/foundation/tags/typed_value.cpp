/*
 * Converts between a double and the raw bytes of the stored number forms. One table, indexed by
 * the type code, gives sizes and names, and two matching switches do the conversions, so a form
 * added to one switch has to be added to the other. Memory is reached through memcpy or single
 * bytes, which is why its alignment does not matter.
 */
#include "foundation/tags/typed_value.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"

namespace quorin {
namespace {

struct type_description {
    std::string_view name;
    std::size_t size;
};

// In the order of the codes. Fixed point never appears in a tag, so it has no name.
constexpr type_description types[] = {
    {"void", 0},  {"binary", 0}, {"char", 1},    {"byte", 1},    {"int16", 2}, {"uint16", 2},
    {"int32", 4}, {"uint32", 4}, {"float32", 4}, {"float64", 8}, {"int64", 8}, {"uint64", 8},
    {"half", 2},  {"int24", 3},  {"uint24", 3},  {"", 4},
};

constexpr double fixed_point_one = 65536;

// The enum can hold any 16-bit number, so the code is checked before it serves as an index; 16 is
// the first one refused.
const type_description& describe(value_type type) {
    const auto code = static_cast<std::size_t>(type);
    if (code >= std::size(types)) throw code_error{};
    return types[code];
}

// Going through int64 lets one case serve both signed and unsigned: -1 becomes 255 in 8 bits, the
// same byte that an int8 of -1 has. What does not fit wraps, so 300 is stored in 8 bits as 44.
template <class Unsigned>
Unsigned low_bits(double value) {
    return static_cast<Unsigned>(to_int<std::int64_t>(value));
}

template <class T>
void store(T value, void* destination) {
    std::memcpy(destination, &value, sizeof value);
}

template <class T>
T load(const void* source) {
    T value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

void store_24_bits(std::uint32_t bits, void* destination) {
    auto* const bytes = static_cast<std::uint8_t*>(destination);
    bytes[0] = static_cast<std::uint8_t>(bits >> 16);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
    bytes[2] = static_cast<std::uint8_t>(bits);
}

std::int32_t load_24_bits(const void* source) {
    const auto* const bytes = static_cast<const std::uint8_t*>(source);
    return bytes[0] << 16 | bytes[1] << 8 | bytes[2];
}

// Flipping the sign bit and then subtracting it extends the sign: 0xFFFFFF becomes 0x7FFFFF and
// then -1, while 5 becomes 0x800005 and then 5 again.
std::int32_t with_sign_from_bit_23(std::int32_t bits) {
    constexpr std::int32_t sign = 1 << 23;
    return (bits ^ sign) - sign;
}

}  // namespace

std::size_t size_of_type(value_type type) {
    return describe(type).size;
}

std::string_view type_name(value_type type) {
    return describe(type).name;
}

void store_typed(double value, value_type type, void* destination) {
    using enum value_type;
    switch (type) {
        case int8:
        case uint8: return store(low_bits<std::uint8_t>(value), destination);
        case int16:
        case uint16: return store(low_bits<std::uint16_t>(value), destination);
        case int24:
        case uint24: return store_24_bits(low_bits<std::uint32_t>(value), destination);
        case int32: return store(to_int<std::int32_t>(value), destination);
        case uint32: return store(low_bits<std::uint32_t>(value), destination);
        case float32: return store(static_cast<float>(value), destination);
        case float64: return store(value, destination);
        // Rounded first, unlike the integers: 0.1 times 65536 is 6553.6 and is stored as 6554,
        // where truncation would give 6553.
        case fixed_16_16: return store(to_int<std::int32_t>(std::round(value * fixed_point_one)), destination);
        // Codes that have a size in the table but no conversion, such as half, also end here.
        default: throw code_error{};
    }
}

double load_typed(value_type type, const void* source) {
    using enum value_type;
    switch (type) {
        case int8: return load<std::int8_t>(source);
        case uint8: return load<std::uint8_t>(source);
        case int16: return load<std::int16_t>(source);
        case uint16: return load<std::uint16_t>(source);
        case int24: return with_sign_from_bit_23(load_24_bits(source));
        case uint24: return load_24_bits(source);
        case int32: return load<std::int32_t>(source);
        case uint32: return load<std::uint32_t>(source);
        case float32: return load<float>(source);
        case float64: return load<double>(source);
        case fixed_16_16: return load<std::int32_t>(source) / fixed_point_one;
        default: throw code_error{};
    }
}

}  // namespace quorin
