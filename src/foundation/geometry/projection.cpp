/*
 * Builds 4x4 view matrices and sends points through them in plain double arithmetic.
 * view_transform::project takes a point through modelview, then projection, divides by the fourth
 * coordinate and fits the result to the viewport. unproject runs the same path backwards through
 * the inverse of the two matrices' product. Elements are read and written by row and column
 * through at(), which holds the storage order.
 */
#include "foundation/geometry/projection.h"

#include <cmath>

#include "foundation/numbers/angles.h"

namespace quorin {

namespace {

// Columns lie one after another, so row 0 of column 3, the x translation, is element 12.
double& at(matrix4d& m, int row, int column) {
    return m[static_cast<std::size_t>(column * 4 + row)];
}
double at(const matrix4d& m, int row, int column) {
    return m[static_cast<std::size_t>(column * 4 + row)];
}

std::array<double, 4> transform(const matrix4d& m, const std::array<double, 4>& v) {
    std::array<double, 4> result{};
    for (int row = 0; row < 4; ++row) {
        double sum = 0;
        for (int column = 0; column < 4; ++column) sum += at(m, row, column) * v[static_cast<std::size_t>(column)];
        result[static_cast<std::size_t>(row)] = sum;
    }
    return result;
}

}  // namespace

matrix4d identity_matrix4d() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

matrix4d multiply(const matrix4d& first, const matrix4d& second) {
    matrix4d product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(first, row, k) * at(second, k, column);
            at(product, row, column) = sum;
        }
    }
    return product;
}

matrix4d perspective_matrix(double fovy_degrees, double aspect, double near_plane, double far_plane) {
    const double half_angle = to_radians(fovy_degrees) / 2;
    const double depth = far_plane - near_plane;
    const double sine = std::sin(half_angle);
    matrix4d m = identity_matrix4d();
    // Each of the three is a divisor below; a field of view of 0, for one, makes the sine 0. The
    // caller then gets the identity.
    if (depth == 0 || sine == 0 || aspect == 0) return m;  // GLU leaves the matrix alone too
    const double cotangent = std::cos(half_angle) / sine;
    at(m, 0, 0) = cotangent / aspect;
    at(m, 1, 1) = cotangent;
    // Together with the -1 below, this takes the near plane to -1 and the far plane to 1. With
    // planes at 1 and 3 the entries are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    at(m, 2, 2) = -(far_plane + near_plane) / depth;
    at(m, 3, 2) = -1;
    at(m, 2, 3) = -2 * near_plane * far_plane / depth;
    at(m, 3, 3) = 0;
    return m;
}

matrix4d look_at_matrix(const DVector& eye, const DVector& centre, const DVector& up) {
    const auto unit = [](const DVector& v) {
        const double size = v.length();
        // A zero vector stays zero, so an eye placed at the centre yields rows of zeros instead of
        // a division by zero.
        return size > 0 ? v / size : v;
    };
    const DVector forward = unit(centre - eye);
    const DVector side = unit(cross(forward, up));
    // Already of unit length, as side and forward are perpendicular unit vectors. `up` itself need
    // not be perpendicular to the view.
    const DVector true_up = cross(side, forward);

    matrix4d m = identity_matrix4d();
    const DVector rows[] = {side, true_up, -forward};
    for (int row = 0; row < 3; ++row) {
        const DVector& axis = rows[row];
        at(m, row, 0) = axis.x;
        at(m, row, 1) = axis.y;
        at(m, row, 2) = axis.z;
        // Moves the eye to the origin. An eye at (0, 0, 5) looking at the origin has -forward =
        // (0, 0, 1), so this entry is -5 and the origin lands at z = -5, ahead of the eye.
        at(m, row, 3) = -dot(axis, eye);
    }
    return m;
}

std::optional<DVector> view_transform::project(const DVector& point) const {
    const auto clip = transform(projection, transform(modelview, {point.x, point.y, point.z, 1}));
    // Only exactly 0 is refused; a point behind the eye has a negative value here and still gets a
    // result.
    if (clip[3] == 0) return std::nullopt;
    const double x = clip[0] / clip[3] * 0.5 + 0.5;
    const double y = clip[1] / clip[3] * 0.5 + 0.5;
    const double z = clip[2] / clip[3] * 0.5 + 0.5;
    return DVector{x * viewport[2] + viewport[0], y * viewport[3] + viewport[1], z};
}

std::optional<DVector> view_transform::unproject(const DVector& window) const {
    const std::optional<matrix4d> inverse = inverted(multiply(projection, modelview));
    if (!inverse || viewport[2] == 0 || viewport[3] == 0) return std::nullopt;
    const std::array<double, 4> normalized{(window.x - viewport[0]) / viewport[2] * 2 - 1,
                                           (window.y - viewport[1]) / viewport[3] * 2 - 1, window.z * 2 - 1, 1};
    // The division in project() lost the fourth coordinate. Starting from 1 instead gives the
    // point scaled by an unknown factor, which object[3] carries too, so dividing by it restores
    // the point.
    const auto object = transform(*inverse, normalized);
    if (object[3] == 0) return std::nullopt;
    return DVector{object[0] / object[3], object[1] / object[3], object[2] / object[3]};
}

std::optional<matrix4d> inverted(const matrix4d& matrix) {
    // Gauss-Jordan elimination with partial pivoting, on rows of [matrix | identity].
    double work[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            work[row][column] = at(matrix, row, column);
            work[row][column + 4] = row == column ? 1 : 0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::abs(work[row][column]) > std::abs(work[pivot][column])) pivot = row;
        }
        // The pivot is the largest entry left in the column, so 0 means that the whole rest is 0
        // and the matrix is singular.
        if (work[pivot][column] == 0) return std::nullopt;
        if (pivot != column) {
            for (int k = 0; k < 8; ++k) std::swap(work[pivot][k], work[column][k]);
        }
        // Copied first, because the loop overwrites this very element; `factor` below is copied
        // for the same reason.
        const double divisor = work[column][column];
        for (int k = 0; k < 8; ++k) work[column][k] /= divisor;
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            const double factor = work[row][column];
            for (int k = 0; k < 8; ++k) work[row][k] -= factor * work[column][k];
        }
    }
    matrix4d inverse{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) at(inverse, row, column) = work[row][column + 4];
    }
    return inverse;
}

}  // namespace quorin
