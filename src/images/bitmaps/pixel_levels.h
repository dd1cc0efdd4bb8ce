// Levels from 0 to 1 and the samples that store them. Unlike level_to_byte, nothing here wraps around.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>

#include "foundation/color/color.h"

namespace quorin {

// The grey of a colour, for every image.
constexpr double luminance(const _RGBcolor& color) {
    return 0.3 * color.r + 0.59 * color.g + 0.11 * color.b;
}

// Into 0..1; NaN becomes 0. Written as a greatest and a least, so that loops over rows vectorise.
constexpr double clamp_level(double level) {
    return std::min(1.0, std::max(0.0, level));
}

template <std::unsigned_integral Sample>
constexpr Sample level_to_sample(double level) {
    return static_cast<Sample>(clamp_level(level) * std::numeric_limits<Sample>::max() + 0.5);
}

template <std::unsigned_integral Sample>
constexpr float sample_to_level(Sample sample) {
    return static_cast<float>(sample) / std::numeric_limits<Sample>::max();
}

constexpr std::uint8_t clamped_byte(double level) {
    return level_to_sample<std::uint8_t>(level);
}

constexpr std::uint16_t clamped_word(double level) {
    return level_to_sample<std::uint16_t>(level);
}

// clamped_byte of each level, for whole rows.
void clamp_to_bytes(std::span<const float> levels, std::span<std::uint8_t> bytes);

constexpr packed_color clamped_color(const _RGBcolor& color) {
    return {clamped_byte(color.r), clamped_byte(color.g), clamped_byte(color.b)};
}

constexpr _RGBcolor grey_color(float level) {
    return {level, level, level};
}

}  // namespace quorin
