// 16-bit floating point: a sign, five bits of exponent and ten of fraction.
#pragma once

#include <cstdint>

namespace quorin {

// A tie rounds away from zero, unlike a compiler's conversion, but to even below the normal numbers and in the
// top octave, as IEEE 754 has it. What is too small becomes +0.
std::uint16_t float_to_half(float value);

}  // namespace quorin
