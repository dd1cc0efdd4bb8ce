/*
 * Sizes and copies tile buffers, each size following from the rectangle and bytes_per_sample, so
 * both must be set before allocate().
 */
#include "foundation/datasets/raster_tile.h"

#include <algorithm>

#include "foundation/memory/allocator.h"

namespace quorin {

void raster_tile::allocate(std::string_view tag) {
    // Only the byte count is compared: a 4 x 2 tile that becomes 2 x 4 keeps its old samples.
    if (buffer_.size() == byte_size()) return;
    buffer_.clear();
    buffer_ = tracked_array<std::uint8_t>(byte_size(), tag);
}

void raster_tile::copy_from(const raster_tile& other) {
    if (&other == this) return;
    rect = other.rect;
    bytes_per_sample = other.bytes_per_sample;
    allocate("tilebuf");
    std::copy_n(other.buffer_.data(), std::min(buffer_.size(), other.buffer_.size()), buffer_.data());
}

std::size_t raster_tile::row_size() const {
    return rect.has_cells() ? checked_byte_count(rect.width(), bytes_per_sample) : 0;
}

std::size_t raster_tile::byte_size() const {
    return checked_byte_count(rect.cell_count(), bytes_per_sample);
}

}  // namespace quorin
