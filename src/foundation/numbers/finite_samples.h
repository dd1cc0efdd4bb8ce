// Whether stored floating-point samples hold a NaN or an infinity, which another program may hand us and no post can
// take. A whole row is tested at a time, so that the test costs about what reading the row does.
#pragma once

#include <cstddef>
#include <span>

namespace quorin {

// Floats (4 bytes a sample) or doubles (8), in the machine's order and of any alignment.
bool holds_non_finite(std::span<const std::byte> samples, std::size_t bytes_per_sample);

}  // namespace quorin
