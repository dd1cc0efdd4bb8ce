// The pixel source that every image writer pulls from, so that a picture can be written without first being a bitmap.
//
// A kind needs only get_size and get_rgb. Writers ask by rows, which cost a virtual call for each pixel until the kind
// overrides them too. Rows come from the top, but a writer may go through the picture more than once.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/color/color.h"
#include "foundation/geometry/int_rect.h"

namespace quorin {

class drawing_context;
class heightfield_coordsys;

class bitmap_provider {
public:
    explicit bitmap_provider(int source_depth = 24, const heightfield_coordsys* system = nullptr)
        : coordsys(system), depth(source_depth) {}
    virtual ~bitmap_provider() = default;
    bitmap_provider(const bitmap_provider&) = delete;
    bitmap_provider& operator=(const bitmap_provider&) = delete;

    virtual int_size get_size() = 0;
    virtual bool has_alpha() { return false; }
    virtual _RGBcolor get_palette_entry(int index);  // a grey ramp

    // For a kind that takes its picture from a window.
    virtual void capture(drawing_context&) {}

    // One pixel

    virtual _RGBcolor get_rgb(int x, int y) = 0;
    virtual std::uint8_t get_index(int x, int y);  // the luminance
    virtual double get_gray(int /*x*/, int /*y*/) { return 0; }
    virtual float get_alpha(int /*x*/, int /*y*/) { return 1; }

    // As many pixels as the span has, from (x, y) to the right

    virtual void get_rgb_row(int x, int y, std::span<_RGBcolor> colors);
    virtual void get_color_row(int x, int y, std::span<packed_color> colors);  // get_rgb_row, clamped and packed
    virtual void get_index_row(int x, int y, std::span<std::uint8_t> indexes);
    virtual void get_gray_row(int x, int y, std::span<double> greys);
    virtual void get_alpha_row(int x, int y, std::span<float> alphas);

    // A rectangle, row after row

    void get_rgb_block(const int_rect& area, std::span<_RGBcolor> colors);

    const heightfield_coordsys* coordsys;  // the georeference that the file is to have, if any
    int depth;                             // 8 for indexes and greys; from 16 up, an 8-bit file needs a palette made
};

}  // namespace quorin
