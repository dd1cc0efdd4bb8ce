// What the software scanline renderer found at each pixel of its last picture: the scene point, the surface normal and
// the unlit colour, so that Colorize can light the picture again without rendering it. The scene pane owns it and
// drops it whenever the heightfield, the pane's size, the camera or, for a picture with water, the water changes.
//
// A record takes 25 bytes: 4 reserved, the point as three floats, the normal as three 16-bit fractions of 32767 and
// the colour as blue, green and red bytes. A normal of zero marks a pixel that nothing was drawn into.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/color/color.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/objects/notifier.h"
#include "images/io/image_io_ref.h"

namespace quorin {
class bitmap;
}

namespace mesaform {

struct scanline_sample {
    quorin::FVector point;
    quorin::FVector normal;
    quorin::_RGBcolor color;
};

class scanline_cache : public quorin::listener {
public:
    static constexpr std::size_t record_size = 25;

    bool built_with_water = false;        // set by the renderer, from the pane
    quorin::image_input_ref texture_ref;  // the background picture of the last rendering, if any

    // Keeps the records when the size is the same, else clears them. Throws range_error when memory runs out, with
    // the cache left empty.
    void resize(int width, int height);
    void clear();

    int width() const { return width_; }
    int height() const { return height_; }
    quorin::int_size size() const { return {width_, height_}; }

    // Whether it holds a picture of the pane's size, or of twice that size from an antialiased rendering.
    bool matches(quorin::int_size pane) const;

    // Outside the cache, a store does nothing and a fetch misses.
    void store(int x, int y, const quorin::FVector& point, const quorin::FVector& normal,
               const quorin::_RGBcolor& color);
    bool fetch(int x, int y, quorin::FVector& point, quorin::FVector& normal, quorin::_RGBcolor& color) const;
    std::optional<scanline_sample> fetch(int x, int y) const;

    // The background picture, read anew; none without a usable reference.
    std::unique_ptr<quorin::bitmap> read_image() const;

    // The scene pane registers it with itself, the heightfield and the water.
    void on_notify(int code, void* param) override;

private:
    std::uint8_t* record(int x, int y);
    const std::uint8_t* record(int x, int y) const;

    quorin::tracked_array<std::uint8_t> records_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace mesaform
