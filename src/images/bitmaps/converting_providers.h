// Providers that show another one's picture in grey, or in 256 colours. The source must outlive them.
#pragma once

#include <vector>

#include "images/bitmaps/bitmap_provider.h"
#include "images/bitmaps/sample_bitmaps.h"

namespace quorin {

// Size, alpha and georeference are the source's.
class converting_provider : public bitmap_provider {
public:
    int_size get_size() override { return source_.get_size(); }
    bool has_alpha() override { return source_.has_alpha(); }
    float get_alpha(int x, int y) override { return source_.get_alpha(x, y); }
    // Passed on as a row, so that a source with a fast row of its own keeps that advantage.
    void get_alpha_row(int x, int y, std::span<float> alphas) override { source_.get_alpha_row(x, y, alphas); }

protected:
    // The depth is the converted one, not the source's, since writers choose their format by it.
    converting_provider(bitmap_provider& source, int converted_depth)
        : bitmap_provider(converted_depth, source.coordsys), source_(source) {}

    bitmap_provider& source_;
};

// Works out greys on demand and stores no picture. The row overrides make one row call to the
// source where the inherited ones would make a virtual call for each pixel.
class rgb2gray_provider final : public converting_provider {
public:
    rgb2gray_provider(bitmap_provider& source, int grey_depth) : converting_provider(source, grey_depth) {}

    double get_gray(int x, int y) override { return luminance(source_.get_rgb(x, y)); }
    // Goes through get_gray, so the three single-pixel calls agree on one luminance.
    _RGBcolor get_rgb(int x, int y) override { return grey_color(static_cast<float>(get_gray(x, y))); }
    std::uint8_t get_index(int x, int y) override { return clamped_byte(get_gray(x, y)); }

    void get_gray_row(int x, int y, std::span<double> greys) override;
    void get_rgb_row(int x, int y, std::span<_RGBcolor> colors) override;
    void get_index_row(int x, int y, std::span<std::uint8_t> indexes) override;

private:
    std::span<const _RGBcolor> source_row(int x, int y, std::size_t count);

    // Scratch space for source_row, kept to spare an allocation for each row. Two threads must not
    // read rows from one provider at once.
    std::vector<_RGBcolor> row_;
};

// Indexes and palette come from the reduced copy, but colours and greys still come straight from
// the source, undithered.
class rgb2pal_provider final : public converting_provider {
public:
    // Reads the whole source, chooses the palette by median cut and dithers the picture to it.
    explicit rgb2pal_provider(bitmap_provider& source);

    // An index outside 0 to 255 throws std::out_of_range.
    _RGBcolor get_palette_entry(int index) override { return _RGBcolor::from_colorref(reduced_.palette.at(index)); }
    std::uint8_t get_index(int x, int y) override { return reduced_.get_index(x, y); }
    void get_index_row(int x, int y, std::span<std::uint8_t> indexes) override;

    _RGBcolor get_rgb(int x, int y) override { return source_.get_rgb(x, y); }
    double get_gray(int x, int y) override { return source_.get_gray(x, y); }

private:
    // Filled once by the constructor, so later changes to the source do not show in the indexes.
    bitmap8 reduced_;
};

}  // namespace quorin
