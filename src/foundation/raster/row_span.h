// The columns that a convex shape takes up in one row of pixels.
#pragma once

#include <limits>

namespace quorin {

// Both ends belong to the span. A new one is empty, and any column lies beyond both of its ends.
struct row_span {
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
};

}  // namespace quorin
