// The lowest and highest elevation of each square block of a heightfield, by which renderers skip whole blocks.
#pragma once

#include <cstddef>
#include <vector>

#include "heightfield/float_range.h"

namespace quorin {

// Slab (i, j) has the index j * slabs across + i.
class slab_ranges {
public:
    static constexpr int slab_side = 128;
    // Where a range starts before its first post: any elevation narrows it.
    static constexpr float_range nothing_seen{2147418112.0f, -2147418112.0f};

    static constexpr int count_along(int posts) { return (posts + slab_side - 1) / slab_side; }

    std::size_t size() const { return ranges_.size(); }
    void resize(std::size_t count) { ranges_.resize(count); }
    void assign(const slab_ranges& other) { ranges_ = other.ranges_; }

    float_range get(std::size_t index) const { return ranges_[index]; }
    void set(std::size_t index, float_range range) { ranges_[index] = range; }

    // For a grid of that many posts; 0 x 0 means this table as it is.
    std::size_t byte_size(int width = 0, int breadth = 0) const {
        if (width == 0 && breadth == 0) return size() * sizeof(float_range);
        return static_cast<std::size_t>(count_along(width)) * count_along(breadth) * sizeof(float_range);
    }
    std::size_t memory_usage(int width = 0, int breadth = 0) const { return byte_size(width, breadth) + own_bytes; }

private:
    static constexpr std::size_t own_bytes = 16;

    std::vector<float_range> ranges_;
};

}  // namespace quorin
