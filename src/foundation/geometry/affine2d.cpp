#include "foundation/geometry/affine2d.h"

#include <cmath>

#include "foundation/errors/exceptions.h"

namespace quorin {

void affine2d::concat(const affine2d& first) {
    if (first.e != 0 || first.f != 0) {
        e += first.e * a + first.f * c;
        f += first.e * b + first.f * d;
    }
    *this = {first.a * a + first.b * c,
             first.a * b + first.b * d,
             first.c * a + first.d * c,
             first.c * b + first.d * d,
             e,
             f};
}

void affine2d::rotate(double degrees) {
    const auto cosine = static_cast<float>(std::cos(to_radians(degrees)));
    const auto sine = static_cast<float>(std::sin(to_radians(degrees)));
    concat({cosine, sine, -sine, cosine, 0, 0});
}

bool affine2d::is_invertible() const {
    // A determinant that overflows gives an inverse of zeros, which is no inverse.
    const float det = a * d - c * b;
    return det != 0 && std::isfinite(det);
}

affine2d affine2d::invert() const {
    if (!is_invertible()) throw code_error{0};
    const float det = a * d - c * b;
    return {d / det, -b / det, -c / det, a / det, (c * f - e * d) / det, -(a * f - e * b) / det};
}

}  // namespace quorin
