// A transform of space that can also move and scale.
#pragma once

#include <array>
#include <span>

#include "foundation/geometry/vector.h"

namespace quorin {

struct CFMatrix4 {
    // Row by row, so the translation is m[3], m[7] and m[11].
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // What these add is applied to a point before the transform so far. Unlike `m`, `columns` runs column by column.
    void multiply(std::span<const double, 16> columns);
    void translate(const FVector& offset);
    void scale(const FVector& factors);

    [[nodiscard]] FVector transform_point(const FVector& point) const;
};

}  // namespace quorin
