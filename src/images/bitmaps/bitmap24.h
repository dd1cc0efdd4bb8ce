// The bitmaps of eight bits a channel. Each has its bytes in the order in which it is drawn and uploaded: bitmap24 as
// blue, green, red, and bitmap24a as red, green, blue, alpha.
#pragma once

#include <cstdint>
#include <span>

#include "images/bitmaps/bitmap.h"
#include "images/bitmaps/pixel_levels.h"

namespace quorin {

// `Red` and `Blue` are places among the pixel's `Bytes`.
template <int Bytes, int Red, int Blue>
class true_color_bitmap : public bitmap {
public:
    packed_color get_colorref(int x, int y) const final { return color_of(pixel_at(x, y)); }
    _RGBcolor get_rgb(int x, int y) const final { return _RGBcolor::from_colorref(get_colorref(x, y)); }
    void set_colorref(int x, int y, packed_color color) final { set_color_row(x, y, {&color, 1}); }

    int get_raw(int x, int y) const final {
        const packed_color color = get_colorref(x, y);
        return color.red << 16 | color.green << 8 | color.blue;
    }

    void get_color_row(int x, int y, std::span<packed_color> colors) const final {
        const std::uint8_t* pixels = pixel_at(x, y);
        for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = color_of(pixels + i * Bytes);
    }

    void get_rgb_row(int x, int y, std::span<_RGBcolor> colors) const final {
        const std::uint8_t* pixels = pixel_at(x, y);
        for (std::size_t i = 0; i < colors.size(); ++i)
            colors[i] = _RGBcolor::from_colorref(color_of(pixels + i * Bytes));
    }

    // Leaves the alpha as it is.
    void set_color_row(int x, int y, std::span<const packed_color> colors) {
        std::uint8_t* pixel = pixel_at(x, y);
        for (const auto& [red, green, blue] : colors) {
            pixel[Red] = red;
            pixel[1] = green;
            pixel[Blue] = blue;
            pixel += Bytes;
        }
    }

protected:
    explicit true_color_bitmap(bitmap_kind kind) : bitmap(kind, Bytes, Bytes == 4) {}

private:
    static packed_color color_of(const std::uint8_t* pixel) { return {pixel[Red], pixel[1], pixel[Blue]}; }
};

class bitmap24 final : public true_color_bitmap<3, 2, 0> {
public:
    bitmap24() : true_color_bitmap(bitmap_kind::bgr) {}

    bool make_dib(dib& picture) const override;
    void copy_to_dib(dib& picture) const override;  // of 24 bits
};

class bitmap24a final : public true_color_bitmap<4, 0, 2> {
public:
    bitmap24a() : true_color_bitmap(bitmap_kind::rgba) {}
    void assign(const bitmap& other);  // of any kind
    void flip_rows();

    float get_alpha(int x, int y) const override { return sample_to_level(pixel_at(x, y)[alpha_byte]); }
    void set_alpha(int x, int y, float alpha) override { pixel_at(x, y)[alpha_byte] = clamped_byte(alpha); }
    void get_alpha_row(int x, int y, std::span<float> alphas) const override;
    void set_alpha_row(int x, int y, std::span<const float> alphas) override;

    // Draws on `area` of a 24-bit dib, with `source_corner` at the area's top left. It is cut to both pictures.
    void blend_onto_dib(dib& picture, const pixel_rect& area, int_point source_corner) const override;

private:
    static constexpr int alpha_byte = 3;
};

}  // namespace quorin
