#include "foundation/geometry/matrix4.h"

namespace quorin {

void CFMatrix4::multiply(std::span<const double, 16> columns) {
    const std::array<float, 16> old = m;
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            double sum = 0;
            for (std::size_t k = 0; k < 4; ++k) sum += old[4 * row + k] * columns[4 * column + k];
            m[4 * row + column] = static_cast<float>(sum);
        }
    }
}

void CFMatrix4::translate(const FVector& offset) {
    multiply(std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, offset.x, offset.y, offset.z, 1});
}

void CFMatrix4::scale(const FVector& factors) {
    multiply(std::array<double, 16>{factors.x, 0, 0, 0, 0, factors.y, 0, 0, 0, 0, factors.z, 0, 0, 0, 0, 1});
}

FVector CFMatrix4::transform_point(const FVector& point) const {
    const auto row_at = [&](std::size_t i) { return dot(FVector{m[i], m[i + 1], m[i + 2]}, point) + m[i + 3]; };
    return {row_at(0), row_at(4), row_at(8)};
}

}  // namespace quorin
