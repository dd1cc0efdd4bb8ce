// Providers over pictures that are already in memory. The picture must outlive its provider.
#pragma once

#include "images/bitmaps/bitmap_provider.h"

namespace quorin {

class bitmap;
class dib;

// Hands on the bitmap's georeference too.
class image_provider : public bitmap_provider {
public:
    explicit image_provider(const bitmap& picture, bool invert_alpha = false);

    int_size get_size() override;
    bool has_alpha() override;
    _RGBcolor get_palette_entry(int index) override;

    _RGBcolor get_rgb(int x, int y) override;
    std::uint8_t get_index(int x, int y) override;
    float get_alpha(int x, int y) override;

    void get_rgb_row(int x, int y, std::span<_RGBcolor> colors) override;
    void get_color_row(int x, int y, std::span<packed_color> colors) override;
    void get_alpha_row(int x, int y, std::span<float> alphas) override;

private:
    const bitmap& picture_;
    bool invert_alpha_;
};

// The rows are those of the dib's memory. Throws invalid_argument unless it has 24 bits.
class dib_provider : public bitmap_provider {
public:
    explicit dib_provider(const dib& picture);

    int_size get_size() override;
    _RGBcolor get_rgb(int x, int y) override;
    void get_rgb_row(int x, int y, std::span<_RGBcolor> colors) override;
    void get_color_row(int x, int y, std::span<packed_color> colors) override;

private:
    const dib& picture_;
};

}  // namespace quorin
