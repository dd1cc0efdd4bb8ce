#include "foundation/numbers/finite_samples.h"

#include <cstdint>
#include <cstring>

namespace quorin {
namespace {

// A NaN or an infinity has every exponent bit set. The samples are counted rather than looked for, since a sum of
// comparisons without a branch is what the compiler does many at a time.
template <class Bits>
bool holds_all_ones(std::span<const std::byte> samples, Bits exponent) {
    const std::size_t count = samples.size() / sizeof(Bits);
    Bits found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Bits bits;
        std::memcpy(&bits, samples.data() + i * sizeof bits, sizeof bits);
        found += (~bits & exponent) == 0 ? 1 : 0;
    }
    return found != 0;
}

}  // namespace

bool holds_non_finite(std::span<const std::byte> samples, std::size_t bytes_per_sample) {
    if (bytes_per_sample == sizeof(std::uint64_t)) return holds_all_ones<std::uint64_t>(samples, 0x7ff0000000000000U);
    return holds_all_ones<std::uint32_t>(samples, 0x7f800000U);
}

}  // namespace quorin
