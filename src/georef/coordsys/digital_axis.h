// One axis of a raster on the ground, kept as the two numbers that the user gave. Which of start, extent and spacing
// stay put when the raster is resized follows from that.
#pragma once

#include <cstdint>

#include "foundation/archive/archivable.h"

namespace quorin {

enum class axis_style : std::int32_t { start_and_end = 0, start_and_extent = 1, start_and_spacing = 2 };

// `pixels` is the raster's size along the axis. A style that a damaged file brought makes extent and spacing throw
// enum_error.
struct digital_axis : archivable {
    axis_style style = axis_style::start_and_spacing;

    // 0: v0 is the start, v1 the extent or spacing. 1: v0 is the extent or spacing, and the start is v1 + extent.
    // The style start_and_end ignores it.
    std::int32_t fixedend = 0;

    double v0 = 0;
    double v1 = 1;

    double start(int pixels) const;
    double extent(int pixels) const;  // from the centre of the first pixel to that of the last; signed
    double spacing(int pixels) const;

    void set_start(double value, int pixels);
    void set_extent(double value, int pixels);
    void set_spacing(double value, int pixels);

    void archive(const archiver& ar) override;

    friend bool operator==(const digital_axis&, const digital_axis&) = default;

private:
    bool is_anchored_at_end() const;
    double size_number() const { return is_anchored_at_end() ? v0 : v1; }
    void set_size_number(double value) { (is_anchored_at_end() ? v0 : v1) = value; }
};

}  // namespace quorin
