// What the six depths of intensity map do differently.
#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "heightfield/masks/intensity_map.h"

namespace quorin {

// Cells narrower than a byte have no address of their own, so rows go through the single-cell
// functions.
template <int Bits>
void packed_intensity_map<Bits>::get_row(int y, int left, std::span<float> values) const {
    for (float& value : values) value = get(left++, y);
}

template <int Bits>
void packed_intensity_map<Bits>::set_row(int y, int left, std::span<const float> values) {
    for (const float value : values) set(left++, y, value);
}

// Gives exactly 0 or 1, on which both the search for bounds and the counting by summing rely.
template <int Bits>
void packed_intensity_map<Bits>::get_nonzero_flags(int y, int left, std::span<std::uint8_t> flags) const {
    for (std::uint8_t& flag : flags) flag = get_field(left++, y) != 0;
}

// The row is entered once and then walked by pointer. No range is checked here: `left` plus the
// number of values must not pass the width.
template <typename Sample>
void sampled_intensity_map<Sample>::get_row(int y, int left, std::span<float> values) const {
    const Sample* samples = first_of_row(y) + left;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = fraction_of(samples[i]);
}

template <typename Sample>
void sampled_intensity_map<Sample>::set_row(int y, int left, std::span<const float> values) {
    Sample* samples = first_of_row(y) + left;
    for (std::size_t i = 0; i < values.size(); ++i) samples[i] = sample_of(values[i]);
}

template <typename Sample>
void sampled_intensity_map<Sample>::get_nonzero_flags(int y, int left, std::span<std::uint8_t> flags) const {
    const Sample* samples = first_of_row(y) + left;
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = samples[i] != 0;
}

// The member templates above are defined in this file, so each depth in use has to be instantiated
// here.
template class packed_intensity_map<1>;
template class packed_intensity_map<2>;
template class packed_intensity_map<4>;
template class sampled_intensity_map<std::uint8_t>;
template class sampled_intensity_map<std::uint16_t>;
template class sampled_intensity_map<float>;

// Zeros are ignored: 0, 5, 5 gives 5. For 1 and 3 the bits in some are 3 and those in all are 1,
// so there is no single value. An area of zeros gives none either, since in_all keeps its starting
// value.
std::optional<std::uint16_t> intensity_map16::single_value_in(const int_rect& area) const {
    if (!area.has_cells()) return std::nullopt;

    // The non-zero samples are all equal when no bit is set in some of them and clear in others.
    std::uint16_t in_some = 0;
    std::uint16_t in_all = full_value;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (const std::uint16_t sample : row(y, area)) {
            in_some |= sample;
            // A zero is replaced by all ones, so that it clears no bits.
            in_all &= sample == 0 ? full_value : sample;
        }
    }
    return in_some == in_all ? std::optional(in_some) : std::nullopt;
}

// Floats need their own version: the general one writes 0xFF bytes for 1, which as a float is not
// a number.
void intensity_map32::fill(float value) {
    std::ranges::fill(values(), value);
}

// Flipping the bits, as for the integer depths, would not give 1 - value in a float.
void intensity_map32::invert() {
    for (float& value : values()) value = 1 - value;
}

void intensity_map32::assign_from(const intensity_map32& other) {
    // Allocating clears the buffer, so assigning a map to itself would lose its samples.
    if (&other == this) return;
    allocate(other.width(), other.height());
    assign(other);
}

// Picks the smallest depth that holds the request: 3 bits give a 4-bit map and 12 bits a 16-bit
// one.
std::unique_ptr<intensity_map> new_intensity_map(unsigned bits) {
    if (bits == 1) return std::make_unique<intensity_map1>();
    if (bits == 2) return std::make_unique<intensity_map2>();
    if (bits <= 4) return std::make_unique<intensity_map4>();
    if (bits <= 8) return std::make_unique<intensity_map8>();
    if (bits <= 16) return std::make_unique<intensity_map16>();
    if (bits <= 32) return std::make_unique<intensity_map32>();
    throw invalid_argument();
}

}  // namespace quorin
