// 16-bit floating point: a sign, five bits of exponent and ten of fraction.
#pragma once

#include <cstdint>

namespace quorin {

// Ties round away from zero and what is too small becomes +0, unlike a compiler's conversion.
std::uint16_t float_to_half(float value);

}  // namespace quorin
