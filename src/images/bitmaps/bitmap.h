// An image held whole in memory, with the file it came from and its georeference.
//
// Rows follow each other without padding, the top one first. No access checks its position. The eight kinds are in
// bitmap24.h and sample_bitmaps.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "foundation/color/color.h"
#include "foundation/color/color_models.h"
#include "foundation/drawing/pixel_rect.h"
#include "foundation/files/file_time.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/memory/tracked_array.h"
#include "images/io/image_io_ref.h"

namespace quorin {

class dib;
class heightfield_coordsys;

enum class bitmap_kind {
    indexed = 0,
    indexed_alpha = 1,
    packed = 2,
    packed_alpha = 3,
    grey = 4,
    grey_alpha = 5,
    bgr = 6,
    rgba = 9,
};

// In pixels: pixel (i, j) is the square from (i, j) to (i + 1, j + 1).
struct sampled_area {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

// What has been made of a bitmap to draw it with OpenGL. Destroying it releases all of that.
class bitmap_texture {
public:
    virtual ~bitmap_texture() = default;

    virtual void release() = 0;  // the texture's name only
    virtual void drop_mipmaps() = 0;
};

class bitmap {
public:
    virtual ~bitmap();
    bitmap(const bitmap&) = delete;
    bitmap& operator=(const bitmap&) = delete;

    bitmap_kind kind_code() const { return kind_; }
    bool has_alpha() const { return has_alpha_; }
    bool is_indexed() const { return kind_ == bitmap_kind::indexed || kind_ == bitmap_kind::indexed_alpha; }
    int bytes_per_pixel() const { return bytes_per_pixel_; }
    int bits_per_pixel() const { return 8 * bytes_per_pixel_; }
    std::string describe() const;

    // Size and memory

    // Of unchanged size the bitmap keeps its pixels and its texture; otherwise the pixels are zero. A failure leaves it
    // without any.
    void allocate(int width, int height);

    int width() const { return width_; }  // both are -1 until there are pixels
    int height() const { return height_; }
    int_size size() const { return {width_, height_}; }
    std::size_t row_bytes() const { return width_ > 0 ? static_cast<std::size_t>(width_) * bytes_per_pixel_ : 0; }

    std::span<std::uint8_t> pixels() { return pixels_.span(); }
    std::span<const std::uint8_t> pixels() const { return pixels_.span(); }
    std::uint8_t* pixel_at(int x, int y) { return pixels_.data() + offset_of(x, y); }
    const std::uint8_t* pixel_at(int x, int y) const { return pixels_.data() + offset_of(x, y); }
    std::span<std::uint8_t> row(int y) { return {pixel_at(0, y), row_bytes()}; }
    std::span<const std::uint8_t> row(int y) const { return {pixel_at(0, y), row_bytes()}; }

    // One pixel. Levels are clamped as they are stored, and a float colour is kept to eight bits a channel.

    virtual packed_color get_colorref(int x, int y) const = 0;
    virtual _RGBcolor get_rgb(int x, int y) const { return _RGBcolor::from_colorref(get_colorref(x, y)); }
    virtual float get_alpha(int /*x*/, int /*y*/) const { return 1; }
    pixel4f get_rgba(int x, int y) const;
    virtual int get_raw(int x, int y) const = 0;  // the index, the word, or 0xRRGGBB

    virtual void set_colorref(int x, int y, packed_color color) = 0;
    void set_rgb(int x, int y, const _RGBcolor& color);
    virtual void set_alpha(int /*x*/, int /*y*/, float /*alpha*/) {}
    virtual void set_rgba(int x, int y, const pixel4f& pixel);

    // As many pixels as the span has, from (x, y) to the right

    virtual void get_color_row(int x, int y, std::span<packed_color> colors) const;
    virtual void get_rgb_row(int x, int y, std::span<_RGBcolor> colors) const;
    virtual void get_alpha_row(int x, int y, std::span<float> alphas) const;
    virtual void set_alpha_row(int /*x*/, int /*y*/, std::span<const float> /*alphas*/) {}

    // Between the pixels. Any position will do, and any number of threads may sample at once. The first two take an
    // indexed bitmap as opaque.

    // Transparent pixels do not count. What lies outside `clip` does, as black without alpha.
    pixel4f area_average(const sampled_area& area, const int_rect& clip) const;
    pixel4f sample_bicubic(double x, double y) const;   // a B-spline through the centres, which fades at the borders
    pixel4f sample_bilinear(double x, double y) const;  // here whole numbers are the pixels themselves

    // All pixels

    bool alpha_equals(float alpha) const;
    std::pair<int, int> raw_range() const;  // the lowest and the highest

    // Drawing. Only the indexed kinds and bitmap24 have a dib to match, and only bitmap24a blends.

    virtual bool make_dib(dib& /*picture*/) const { return false; }  // sizes it, and copies no pixel
    virtual void copy_to_dib(dib& /*picture*/) const {}
    virtual void blend_onto_dib(dib& /*picture*/, const pixel_rect& /*area*/, int_point /*source_corner*/) const {}

    // As a texture of the current OpenGL context. It is uploaded once, so later changes to the pixels do not show.

    bool is_texture_ready() const;  // of 24 bits, and a square whose side is a power of two that the driver takes
    void bind_texture() const;      // and enables texturing; nothing for the other depths
    void release_texture() const;   // whichever context is current

    // Where it came from

    const image_input_ref& source() const { return source_; }
    void set_source(const io_ref& file);

    // True once after each write to the source. While that is missing it is true every time, with `error` set.
    bool source_changed(bool& error);

    const heightfield_coordsys* coordsys() const { return coordsys_.get(); }
    heightfield_coordsys* coordsys() { return coordsys_.get(); }
    void set_coordsys(std::unique_ptr<heightfield_coordsys> system);  // takes away its elevation mapping

    // The source and the georeference.
    void copy_common_from(const bitmap& other);

    int refcount = 0;  // the users that the shared bitmap system knows of
    bool watch_source = true;

protected:
    bitmap(bitmap_kind kind, int bytes_per_pixel, bool has_alpha);

    // Takes the other's size. False when there is nothing more to copy.
    bool prepare_copy_of(const bitmap& other);

private:
    std::size_t offset_of(int x, int y) const { return (static_cast<std::size_t>(y) * width_ + x) * bytes_per_pixel_; }

    bitmap_kind kind_;
    int bytes_per_pixel_;
    bool has_alpha_;
    int width_ = -1;
    int height_ = -1;
    tracked_array<std::uint8_t> pixels_;
    std::unique_ptr<heightfield_coordsys> coordsys_;
    mutable std::unique_ptr<bitmap_texture> texture_;  // made by the first binding
    image_input_ref source_;
    file_monitor monitor_;
};

}  // namespace quorin
