// A device-independent bitmap: plain rows of pixels that code may write directly or draw on with a drawing_context.
//
// Rows are padded to a multiple of four bytes. A 24-bit pixel is blue, green, red; a 16-bit pixel has five bits of
// each, blue lowest; 8-bit and 1-bit pixels index the palette, and the leftmost of eight is a byte's highest bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/color/color.h"
#include "foundation/drawing/pixel_rect.h"
#include "foundation/raster/resampler.h"

namespace quorin {

class dib_pane;
class drawing_context;

// Which row of the picture comes first in memory.
enum class row_order { top_down, bottom_up };

class dib {
public:
    dib() = default;
    dib(int width, int height, int bits_per_pixel = 24, row_order order = row_order::top_down);

    // Makes a bitmap of 1, 8, 16 or 24 bits with all bytes zero. The palette is a grey ramp for 8 bits, otherwise white
    // and black. A bitmap that has this size and depth already is kept as it is, so a repaint may call this every time.
    void create(int width, int height, int bits_per_pixel = 24, row_order order = row_order::top_down);

    // The same for 1 or 8 bits, with the caller's 2 or 256 colours.
    void create_indexed(int width, int height, int bits_per_pixel, std::span<const packed_color> palette,
                        row_order order = row_order::top_down);

    void destroy() { *this = dib(); }

    // Becomes a top-down copy of the other's picture.
    void assign(const dib& other);

    bool is_created() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    int_size size() const { return {width_, height_}; }
    pixel_rect bounds() const { return {0, 0, width_, height_}; }
    int bits_per_pixel() const { return bits_per_pixel_; }
    bool is_top_down() const { return order_ == row_order::top_down; }
    std::size_t stride() const { return stride_; }
    std::span<const packed_color> palette_colors() const { return palette_; }

    // Memory as it lies: in a bottom-up bitmap, row 0 is the picture's last. None of these checks its position.
    std::uint8_t* bits() { return pixels_.data(); }
    const std::uint8_t* bits() const { return pixels_.data(); }
    std::uint8_t* row(int y) { return bits() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* row(int y) const { return bits() + static_cast<std::size_t>(y) * stride_; }

    void set_pixel24(int x, int y, packed_color color) {
        std::uint8_t* pixel = row(y) + std::ptrdiff_t{3} * x;
        pixel[0] = color.blue;
        pixel[1] = color.green;
        pixel[2] = color.red;
    }
    packed_color get_pixel24(int x, int y) const {
        const std::uint8_t* pixel = row(y) + std::ptrdiff_t{3} * x;
        return {pixel[2], pixel[1], pixel[0]};
    }
    std::uint8_t get_pixel8(int x, int y) const { return row(y)[x]; }

    // The picture as it is seen, at any depth: y counts from the top whatever the row order. Unchecked too.
    std::uint8_t* picture_row(int y) { return row(is_top_down() ? y : height_ - 1 - y); }
    const std::uint8_t* picture_row(int y) const { return row(is_top_down() ? y : height_ - 1 - y); }
    packed_color color_at(int x, int y) const;

    // What a pixel holds to show this colour, or the nearest one that it can.
    std::uint32_t pixel_value(packed_color color) const;

    // A fresh context on this bitmap; its class is in drawing_context.h.
    drawing_context dc();

    void fill(packed_color color);

    // Rescales one byte of every pixel into the same byte of another bitmap; `pixel_step` is the bytes of a pixel.
    void zoom(dib& destination, int pixel_step, int byte_offset, const resample::options& how = {}) const;

    // Rescales a grey 8-bit bitmap, which comes out top-down.
    void resize(int width, int height, const resample::options& how = {});

    // The means of square blocks, for 8 and 24 bits; the result is nothing when it can't be made (dib_pane.h).
    std::optional<dib_pane> shrink_by_3() const;
    std::optional<dib_pane> shrink_by_4() const;

    // Fills a 24-bit bitmap of half this size, or only `area` of it, with the means of 2 x 2 pixels.
    void shrink_by_2_into(dib& destination, std::optional<pixel_rect> area = std::nullopt) const;

    // Takes every other pixel of a 24-bit bitmap halfway to black or white, along row y0 if y0 equals y1 and otherwise
    // along column x0. Both ends belong to the line.
    void darken_dotted_line(int x0, int y0, int x1, int y1);
    void lighten_dotted_line(int x0, int y0, int x1, int y1);

private:
    bool keep_or_destroy(int width, int height, int bits_per_pixel);
    bool allocate(int width, int height, int bits_per_pixel, row_order order);

    int width_ = 0;
    int height_ = 0;
    int bits_per_pixel_ = 0;
    row_order order_ = row_order::top_down;
    std::size_t stride_ = 0;
    std::vector<packed_color> palette_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace quorin
