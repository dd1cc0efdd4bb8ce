// The bitmaps whose colour is one sample: a palette index, a packed word or a grey level. Each has a twin in which an
// alpha sample of the same size follows it.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "images/bitmaps/bitmap.h"
#include "images/bitmaps/channel_masks.h"
#include "images/bitmaps/pixel_levels.h"

namespace quorin {

// Treats a pixel as one sample, or as two with the alpha second. The methods ask has_alpha() at
// run time, so one body serves both layouts.
template <class Sample>
class sample_bitmap : public bitmap {
public:
    int get_raw(int x, int y) const override { return *sample_at(x, y); }

    float get_alpha(int x, int y) const override { return has_alpha() ? sample_to_level(sample_at(x, y)[1]) : 1.0f; }
    // Goes through the row version, which holds the test for a missing alpha.
    void set_alpha(int x, int y, float alpha) override { set_alpha_row(x, y, {&alpha, 1}); }

    void get_alpha_row(int x, int y, std::span<float> alphas) const override {
        // Without alpha there is no second sample to read, so the base class fills the row.
        if (!has_alpha()) return bitmap::get_alpha_row(x, y, alphas);
        const Sample* samples = sample_at(x, y);
        // Samples alternate between value and alpha: the alpha of the third pixel is at index 5.
        for (std::size_t i = 0; i < alphas.size(); ++i) alphas[i] = sample_to_level(samples[2 * i + 1]);
    }

    void set_alpha_row(int x, int y, std::span<const float> alphas) override {
        // Setting alpha on a bitmap without it is silently ignored.
        if (!has_alpha()) return;
        Sample* samples = sample_at(x, y);
        // Out-of-range levels are clamped; 0.5 is stored as 128 in a byte.
        for (std::size_t i = 0; i < alphas.size(); ++i) samples[2 * i + 1] = level_to_sample<Sample>(alphas[i]);
    }

protected:
    // The pixel size follows from the sample: a 16-bit sample with alpha takes four bytes.
    sample_bitmap(bitmap_kind kind, bool has_alpha) : bitmap(kind, sizeof(Sample) * (has_alpha ? 2 : 1), has_alpha) {}

    Sample* sample_at(int x, int y) { return reinterpret_cast<Sample*>(pixel_at(x, y)); }
    const Sample* sample_at(int x, int y) const { return reinterpret_cast<const Sample*>(pixel_at(x, y)); }

    // Full alpha is the sample's largest value, 255 or 65535.
    void set_opaque_sample(int x, int y, Sample value) {
        Sample* sample = sample_at(x, y);
        sample[0] = value;
        if (has_alpha()) sample[1] = std::numeric_limits<Sample>::max();
    }

    // Everything but the other's alpha: the copy is opaque.
    void copy_samples_from(const sample_bitmap& other) {
        // If the preparation refuses, neither pixels nor common data are copied.
        if (!prepare_copy_of(other)) return;
        // Reads go through the other's own sample_at, so a bitmap with alpha and one without can
        // be copied to each other despite their different pixel sizes.
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) set_opaque_sample(x, y, *other.sample_at(x, y));
        copy_common_from(other);
    }
};

// Not final, because with_alpha derives the version with alpha from it.
class bitmap8 : public sample_bitmap<std::uint8_t> {
public:
    bitmap8() : sample_bitmap(bitmap_kind::indexed, false) {}
    void assign(const bitmap8& other);

    std::uint8_t get_index(int x, int y) const { return *sample_at(x, y); }
    // Leaves an alpha sample as it is, unlike set_raw of the 16-bit bitmaps, which makes the pixel
    // opaque.
    void set_index(int x, int y, std::uint8_t index) { *sample_at(x, y) = index; }

    // Needs no range check: a byte cannot exceed the palette's 256 entries.
    packed_color get_colorref(int x, int y) const final { return palette[get_index(x, y)]; }
    void get_color_row(int x, int y, std::span<packed_color> colors) const final;

    // No colour is looked up in the palette: these do nothing.
    void set_colorref(int, int, packed_color) final {}
    void set_rgba(int, int, const pixel4f&) final {}

    bool make_dib(dib& picture) const final;
    void copy_to_dib(dib& picture) const final;  // the indexes into 8 bits, their colours into 24

    std::array<packed_color, 256> palette{};

protected:
    using sample_bitmap::sample_bitmap;
};

// The words mean nothing without the masks, through which colours are both read and written.
class bitmap16 : public sample_bitmap<std::uint16_t> {
public:
    bitmap16() : sample_bitmap(bitmap_kind::packed, false) {}
    void assign(const bitmap16& other);

    // Throws invalid_argument unless each has from one to eight bits.
    void set_masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
    const channel_masks& masks() const { return masks_; }

    void set_raw(int x, int y, std::uint16_t word) { set_opaque_sample(x, y, word); }
    _RGBcolor get_rgb(int x, int y) const final { return masks_.unpack(*sample_at(x, y)); }
    // A colour may not come back as it was set: with five bits, a green of 128 is stored as 16 and
    // read as 16/31, which is 132.
    packed_color get_colorref(int x, int y) const final { return clamped_color(get_rgb(x, y)); }
    void set_colorref(int x, int y, packed_color color) final { set_raw(x, y, masks_.pack(color)); }

protected:
    using sample_bitmap::sample_bitmap;

private:
    // Changing these gives the stored words a new meaning; the pixels are not rewritten.
    channel_masks masks_;
};

// Stores the grey in 16 bits, so a luminance of 0.5 becomes 32768. Reading it as a packed colour
// narrows it to 128.
class bitmap16gray : public sample_bitmap<std::uint16_t> {
public:
    bitmap16gray() : sample_bitmap(bitmap_kind::grey, false) {}
    void assign(const bitmap16gray& other) { copy_samples_from(other); }

    void set_raw(int x, int y, std::uint16_t grey) { set_opaque_sample(x, y, grey); }
    _RGBcolor get_rgb(int x, int y) const final { return grey_color(sample_to_level(*sample_at(x, y))); }
    packed_color get_colorref(int x, int y) const final { return clamped_color(get_rgb(x, y)); }
    void set_colorref(int x, int y, packed_color color) final {
        // The colour itself is lost here, as only its luminance is kept.
        set_raw(x, y, clamped_word(luminance(_RGBcolor::from_colorref(color))));
    }

protected:
    using sample_bitmap::sample_bitmap;
};

// Adds nothing but the kind and the alpha flag; the behaviour comes from the has_alpha() tests in
// sample_bitmap. The opaque class must inherit the protected constructor of sample_bitmap for this
// to compile.
template <class Opaque, bitmap_kind Kind>
class with_alpha final : public Opaque {
public:
    with_alpha() : Opaque(Kind, true) {}
};

using bitmap8a = with_alpha<bitmap8, bitmap_kind::indexed_alpha>;
using bitmap16a = with_alpha<bitmap16, bitmap_kind::packed_alpha>;
using bitmap16graya = with_alpha<bitmap16gray, bitmap_kind::grey_alpha>;

}  // namespace quorin
