// Colours: three floats for computing with, and three bytes for drawing and storing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/numbers/to_int.h"

namespace quorin {

// Eight bits a channel.
struct packed_color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr packed_color black() { return {0, 0, 0}; }
    static constexpr packed_color white() { return {255, 255, 255}; }
    static constexpr packed_color grey(std::uint8_t level) { return {level, level, level}; }

    // The stored form is the word 0x00BBGGRR.
    static constexpr packed_color from_word(std::uint32_t word) {
        return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                static_cast<std::uint8_t>(word >> 16)};
    }
    constexpr std::uint32_t word() const { return std::uint32_t{blue} << 16 | std::uint32_t{green} << 8 | red; }

    friend constexpr bool operator==(packed_color, packed_color) = default;
};

// A level outside 0..1 wraps around: clamp first.
constexpr std::uint8_t level_to_byte(float level) {
    return static_cast<std::uint8_t>(to_int(level * 255.0 + 0.5));
}

constexpr float byte_to_level(std::uint8_t byte) {
    return static_cast<float>(byte) * (1.0f / 255);
}

// Red, green and blue, nominally from 0 to 1.
struct _RGBcolor {
    float r = 0;
    float g = 0;
    float b = 0;

    constexpr void set(float red, float green, float blue) { *this = {red, green, blue}; }
    constexpr bool is_grey() const { return r == g && g == b; }

    // Into 0..1; NaN becomes 0.
    constexpr void clamp() {
        const auto limit = [](float level) { return level >= 1 ? 1.0f : level > 0 ? level : 0.0f; };
        set(limit(r), limit(g), limit(b));
    }

    // Both move this colour towards the other. The hue is blended as a plain number, never across 0 degrees.
    constexpr void lerp(const _RGBcolor& other, float t) { *this += (other - *this) * t; }
    void lerp_hsv(const _RGBcolor& other, float t);

    constexpr packed_color to_colorref() const { return {level_to_byte(r), level_to_byte(g), level_to_byte(b)}; }
    [[nodiscard]] static constexpr _RGBcolor from_colorref(packed_color color) {
        return {byte_to_level(color.red), byte_to_level(color.green), byte_to_level(color.blue)};
    }

    friend constexpr bool operator==(const _RGBcolor&, const _RGBcolor&) = default;
    friend constexpr _RGBcolor operator+(const _RGBcolor& p, const _RGBcolor& q) {
        return {p.r + q.r, p.g + q.g, p.b + q.b};
    }
    friend constexpr _RGBcolor operator-(const _RGBcolor& p, const _RGBcolor& q) {
        return {p.r - q.r, p.g - q.g, p.b - q.b};
    }
    friend constexpr _RGBcolor operator*(const _RGBcolor& p, const _RGBcolor& q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b};
    }
    friend constexpr _RGBcolor operator*(const _RGBcolor& p, float s) { return {p.r * s, p.g * s, p.b * s}; }
    friend constexpr _RGBcolor operator*(float s, const _RGBcolor& p) { return p * s; }
    constexpr _RGBcolor& operator+=(const _RGBcolor& other) { return *this = *this + other; }
    constexpr _RGBcolor& operator*=(float factor) { return *this = *this * factor; }
};

// The bytes of a 24-bit bitmap's pixel.
constexpr std::array<std::uint8_t, 3> rgb_to_bgr_bytes(const _RGBcolor& color) {
    return {level_to_byte(color.b), level_to_byte(color.g), level_to_byte(color.r)};
}

constexpr _RGBcolor bgr_bytes_to_rgb(std::span<const std::uint8_t, 3> bytes) {
    return _RGBcolor::from_colorref({bytes[2], bytes[1], bytes[0]});
}

}  // namespace quorin
