// A transform of the plane: (x, y) goes to (x a + y c + e, x b + y d + f).
#pragma once

#include "foundation/geometry/vector.h"

namespace quorin {

struct affine2d {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float e = 0;
    float f = 0;

    // What these add is applied to a point before the transform so far.
    void concat(const affine2d& first);
    void rotate(double degrees);

    [[nodiscard]] constexpr FPoint transform(FPoint point) const {
        return {point.x * a + point.y * c + e, point.x * b + point.y * d + f};
    }

    // For a transform that comes from outside: the two below need an inverse.
    [[nodiscard]] bool is_invertible() const;

    // Both throw code_error when there is no inverse.
    [[nodiscard]] affine2d invert() const;
    [[nodiscard]] FPoint inverse_transform(FPoint point) const { return invert().transform(point); }

    friend constexpr bool operator==(const affine2d&, const affine2d&) = default;
};

}  // namespace quorin
