/*
 * Keeps a tile's alpha plane in step with its pixel buffer. The plane has cells only while the
 * tile has both alpha and a buffer, so it is sized again after a change of layout and after an
 * allocation, and emptied on release.
 */
#include "images/io/image_tile.h"

#include <algorithm>

namespace quorin {

void image_tile::set_layout(pixel_layout layout, bool with_alpha) {
    bytes_per_sample = pixel_format_bytes(layout);
    layout_ = layout;
    has_alpha_ = with_alpha;
    size_alpha_plane();
}

void image_tile::allocate(std::string_view tag) {
    raster_tile::allocate(tag);
    size_alpha_plane();
}

void image_tile::release() {
    raster_tile::release();
    alpha_.clear();
}

void image_tile::copy_from(const image_tile& other) {
    if (&other == this) return;
    layout_ = other.layout_;
    has_alpha_ = other.has_alpha_;
    raster_tile::copy_from(other);
    // The smaller plane bounds the copy, so nothing is copied when either is empty.
    std::copy_n(other.alpha_.data(), std::min(alpha_.size(), other.alpha_.size()), alpha_.data());
}

void image_tile::fill(std::uint8_t value) {
    std::ranges::fill(bytes(), value);
}

void image_tile::size_alpha_plane() {
    const std::size_t count = has_alpha_ && has_buffer() ? rect.cell_count() : 0;
    // A plane of the right size is kept with its old values, which a reused tile holds until they
    // are overwritten.
    if (alpha_.size() == count) return;
    alpha_.clear();
    alpha_ = tracked_array<float>(count, "image_tile_alpha");
}

}  // namespace quorin
