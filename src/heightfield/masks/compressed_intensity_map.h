// A run-length packed copy of a rectangle of a mask, which an edit keeps for undo. It never leaves memory.
//
// The values are taken row after row, and a run goes on across the end of a row. A run of n values, from 1 to 32768, is
// either the word 0x8000 + n - 1 and the one value that is repeated, or the word n - 1 and the n values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "foundation/geometry/int_rect.h"

namespace quorin {

class intensity_map16;

// Of every `area`, only the part inside the map counts.
class compressed_intensity_map16 {
public:
    // The size of the packed rectangle; 0 x 0 when nothing is held.
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    bool is_valid() const { return size_.cell_count() != 0; }

    const std::deque<std::uint16_t>& tokens() const { return tokens_; }
    std::size_t memory_used() const;

    // What memory_used would be after compress. Whatever was held is dropped.
    std::size_t packed_size(const intensity_map16& map, const int_rect& area);

    // Replaces what was held, and gives the number of bytes in the runs.
    std::size_t compress(const intensity_map16& map, const int_rect& area);

    // `area` is the rectangle that was packed; nothing is written outside it. The copy stays as it is.
    void expand(intensity_map16& map, const int_rect& area) const;

    void clear();

private:
    int_size size_;
    std::deque<std::uint16_t> tokens_;  // so that a large copy needs no large block
};

}  // namespace quorin
