// A rectangle of samples on its way from or to a dataset. Rows run from top to bottom, without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/geometry/int_rect.h"
#include "foundation/memory/tracked_array.h"

namespace quorin {

class raster_tile {
public:
    virtual ~raster_tile() = default;

    // Sizes the buffer to the rectangle. Of unchanged size it keeps its samples; otherwise they are zero.
    virtual void allocate(std::string_view tag);
    virtual void release() { buffer_.clear(); }

    // Takes the other's rectangle and samples. A kind that holds more hides this with a copy_from of its own type.
    void copy_from(const raster_tile& other);

    // A tile without a buffer is at the start of its walk through a dataset.
    bool has_buffer() const { return !buffer_.empty(); }

    std::size_t row_size() const;
    std::size_t byte_size() const;

    std::span<std::uint8_t> bytes() { return buffer_.span(); }
    std::span<const std::uint8_t> bytes() const { return buffer_.span(); }

    // `y` is a row of the dataset, from rect.top to rect.bottom.
    std::span<std::uint8_t> row(int y) { return buffer_.span((y - rect.top) * row_size(), row_size()); }
    std::span<const std::uint8_t> row(int y) const { return buffer_.span((y - rect.top) * row_size(), row_size()); }

    int_rect rect = int_rect::none();
    int bytes_per_sample = 0;  // of a whole pixel, in an image

private:
    tracked_array<std::uint8_t> buffer_;
};

}  // namespace quorin
