// A rectangle of pixels on its way from or to an image file. Its alpha, if any, is a plane of floats beside them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/color/pixel_layout.h"
#include "foundation/datasets/raster_tile.h"
#include "foundation/memory/tracked_array.h"

namespace quorin {

class image_tile : public raster_tile {
public:
    void set_layout(pixel_layout layout, bool with_alpha);
    pixel_layout layout() const { return layout_; }
    bool has_alpha() const { return has_alpha_; }

    void allocate(std::string_view tag) override;
    void release() override;
    void copy_from(const image_tile& other);

    void fill(std::uint8_t value);  // every byte of the pixels

    // `y` is a row of the image, from rect.top to rect.bottom. `Sample` is what the layout is made of, or a whole
    // pixel.
    template <class Sample>
    std::span<Sample> row_as(int y) {
        return {reinterpret_cast<Sample*>(row(y).data()), row_size() / sizeof(Sample)};
    }
    template <class Sample>
    std::span<const Sample> row_as(int y) const {
        return {reinterpret_cast<const Sample*>(row(y).data()), row_size() / sizeof(Sample)};
    }

    std::span<float> alpha() { return alpha_.span(); }
    std::span<const float> alpha() const { return alpha_.span(); }
    std::span<float> alpha_row(int y) { return alpha_.span(alpha_offset(y), rect.width()); }
    std::span<const float> alpha_row(int y) const { return alpha_.span(alpha_offset(y), rect.width()); }

private:
    std::size_t alpha_offset(int y) const { return static_cast<std::size_t>(y - rect.top) * rect.width(); }
    void size_alpha_plane();

    pixel_layout layout_ = pixel_layout::rgb_f;
    bool has_alpha_ = false;
    tracked_array<float> alpha_;
};

}  // namespace quorin
