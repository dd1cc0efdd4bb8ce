/*
 * Derives an axis's start, extent and spacing from its two stored numbers, and writes changes back
 * into them. Reads and writes go through the same anchoring test, so both agree on which number
 * holds the size. Extents run between pixel centres, so n pixels span n - 1 steps.
 */
#include "georef/coordsys/digital_axis.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"

namespace quorin {

using enum axis_style;

namespace {

// A single pixel still has a spacing, which must not come out as 0 / 0.
double steps_across(int pixels) {
    return std::max(pixels - 1.0, 1.0);
}

}  // namespace

bool digital_axis::is_anchored_at_end() const {
    return fixedend == 1 && (style == start_and_extent || style == start_and_spacing);
}

double digital_axis::start(int pixels) const {
    // With an extent of 30 in v0 and 100 in v1, the start is 130.
    return is_anchored_at_end() ? v1 + extent(pixels) : v0;
}

double digital_axis::extent(int pixels) const {
    switch (style) {
        case start_and_end: return v1 - v0;
        case start_and_extent: return size_number();
        case start_and_spacing: return (pixels - 1.0) * size_number();
    }
    throw enum_error(static_cast<int>(style));
}

double digital_axis::spacing(int pixels) const {
    return style == start_and_spacing ? size_number() : extent(pixels) / steps_across(pixels);
}

void digital_axis::set_start(double value, int pixels) {
    if (is_anchored_at_end()) {
        // The size stays and v1 takes the whole shift, as start() adds the extent back.
        v1 = value - extent(pixels);
    } else if (style >= start_and_end && style <= start_and_spacing) {
        v0 = value;
    }
}

void digital_axis::set_extent(double value, int pixels) {
    switch (style) {
        // The start stays put, and the end moves.
        case start_and_end: v1 = value + v0; break;
        case start_and_extent: set_size_number(value); break;
        // An extent of 50 over 11 pixels is stored as a spacing of 5.
        case start_and_spacing: set_size_number(value / steps_across(pixels)); break;
    }
}

void digital_axis::set_spacing(double value, int pixels) {
    if (style == start_and_spacing) {
        set_size_number(value);
    } else {
        set_extent(steps_across(pixels) * value, pixels);
    }
}

void digital_axis::archive(const archiver& ar) {
    ar.exchange("style", style);
    ar.exchange("fixedend", fixedend);
    ar.exchange("v0", v0);
    ar.exchange("v1", v1);
}

}  // namespace quorin
