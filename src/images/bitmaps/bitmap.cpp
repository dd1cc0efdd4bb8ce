/*
 * Holds the part of an image that does not depend on its pixel format: the memory, the texture's
 * lifetime, the source file and the georeference. Pixel access ends in virtual calls that each
 * format supplies, and the row functions here are plain fallbacks over them. Size, pixels and
 * texture change together in allocate, which a copy reaches through prepare_copy_of before it
 * fills in the pixels.
 */
#include "images/bitmaps/bitmap.h"

#include <algorithm>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/pixel_levels.h"

namespace quorin {

bitmap::bitmap(bitmap_kind kind, int bytes_per_pixel, bool has_alpha)
    : kind_(kind), bytes_per_pixel_(bytes_per_pixel), has_alpha_(has_alpha) {}

// Defined here because the header only declares heightfield_coordsys, which the unique_ptr must
// see whole to delete.
bitmap::~bitmap() = default;

std::string bitmap::describe() const {
    return format_text("    File: %s;\r\n    Refcount: %d; Depth: %d-bit; Dimensions: %d x %d", source_.path().c_str(),
                       refcount, bits_per_pixel(), width_, height_);
}

void bitmap::allocate(int width, int height) {
    if (width < 0 || height < 0) throw invalid_argument();
    // Done even when the size stays, as callers go on to overwrite the pixels.
    if (texture_) texture_->drop_mipmaps();
    const int_size wanted{width, height};
    if (wanted == size()) return;

    pixels_.clear();
    // The size is reset before the allocation, so that if it throws, no size is left without
    // pixels.
    width_ = height_ = -1;
    release_texture();
    pixels_ = tracked_array<std::uint8_t>(checked_byte_count(wanted.cell_count(), bytes_per_pixel_), "");
    width_ = width;
    height_ = height;
}

pixel4f bitmap::get_rgba(int x, int y) const {
    const _RGBcolor color = get_rgb(x, y);
    return {{color.r, color.g, color.b, get_alpha(x, y)}};
}

void bitmap::set_rgb(int x, int y, const _RGBcolor& color) {
    set_colorref(x, y, clamped_color(color));
}

void bitmap::set_rgba(int x, int y, const pixel4f& pixel) {
    const auto [red, green, blue, alpha] = pixel.channels;
    set_rgb(x, y, {red, green, blue});
    set_alpha(x, y, alpha);
}

void bitmap::get_color_row(int x, int y, std::span<packed_color> colors) const {
    for (packed_color& color : colors) color = get_colorref(x++, y);
}

void bitmap::get_rgb_row(int x, int y, std::span<_RGBcolor> colors) const {
    for (_RGBcolor& color : colors) color = get_rgb(x++, y);
}

void bitmap::get_alpha_row(int, int, std::span<float> alphas) const {
    std::ranges::fill(alphas, 1.0f);
}

bool bitmap::alpha_equals(float alpha) const {
    // The width is -1 before there are pixels, which would become a huge count. An image without
    // pixels equals any alpha.
    std::vector<float> alphas(std::max(width_, 0));
    for (int y = 0; y < height_; ++y) {
        get_alpha_row(0, y, alphas);
        if (std::ranges::any_of(alphas, [alpha](float found) { return found != alpha; })) return false;
    }
    return true;
}

std::pair<int, int> bitmap::raw_range() const {
    if (pixels_.empty()) return {0, 0};
    int lowest = get_raw(0, 0);
    int highest = lowest;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int raw = get_raw(x, y);
            lowest = std::min(lowest, raw);
            highest = std::max(highest, raw);
        }
    }
    return {lowest, highest};
}

void bitmap::release_texture() const {
    if (texture_) texture_->release();
}

void bitmap::set_source(const io_ref& file) {
    // An invalid path leaves the monitor as it was, but source_changed tests the path before
    // asking it.
    source_.assign_location(file);
    if (source_.path().is_valid()) monitor_.set_file(source_.path());
}

bool bitmap::source_changed(bool& error) {
    // When not watching or without a path, the monitor is not asked and `error` keeps the caller's
    // value.
    return watch_source && source_.path().is_valid() && monitor_.has_changed(error);
}

void bitmap::set_coordsys(std::unique_ptr<heightfield_coordsys> system) {
    coordsys_ = std::move(system);
    if (!coordsys_) return;
    // The callback points at this bitmap, which owns the system, and reads the size anew on each
    // call. A clone must therefore pass through here to be tied to its new owner.
    coordsys_->raster_size_source = [this] { return size(); };
    coordsys_->enable_elevation_mapping(false);
}

void bitmap::copy_common_from(const bitmap& other) {
    set_coordsys(other.coordsys_ ? other.coordsys_->clone() : nullptr);
    source_ = other.source_;
    monitor_ = other.monitor_;
}

bool bitmap::prepare_copy_of(const bitmap& other) {
    if (&other == this) return false;
    // A source without pixels has size -1 x -1, which allocate would refuse, so the copy becomes 0
    // x 0.
    allocate(std::max(other.width_, 0), std::max(other.height_, 0));
    return true;
}

}  // namespace quorin
