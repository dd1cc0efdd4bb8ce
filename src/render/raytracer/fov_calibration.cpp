/*
 * Turns scene points into window coordinates and back with plain 4x4 matrix arithmetic. The
 * constructor multiplies view and perspective into one matrix and inverts it once; projecting and
 * unprojecting then only apply the stored matrices, divide by w and rescale between the -1..1 cube
 * and the window. The helpers index element (row, column) as `column * 4 + row`, so they have to
 * change together.
 */
#include "render/raytracer/fov_calibration.h"

#include <cmath>

#include "foundation/numbers/angles.h"

namespace mesaform {
namespace {

using matrix = std::array<double, 16>;
using quorin::DVector;

// The product applies `b` first and then `a` to a column vector, so the order of the arguments
// matters.
matrix multiplied(const matrix& a, const matrix& b) {
    matrix product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    }
    return product;
}

// Leaves w undivided, since the callers must check it for 0 first.
std::array<double, 4> transformed(const matrix& m, const std::array<double, 4>& v) {
    std::array<double, 4> result{};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) result[row] += m[k * 4 + row] * v[k];
    }
    return result;
}

// Gauss-Jordan with partial pivoting.
bool inverted(const matrix& m, matrix& inverse) {
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = m[column * 4 + row];
            a[row][column + 4] = row == column ? 1 : 0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        }
        // Only an exact 0 counts as singular, and `inverse` is then left untouched.
        if (a[pivot][column] == 0) return false;
        for (int k = 0; k < 8; ++k) std::swap(a[column][k], a[pivot][k]);
        // Copied, because the loop turns the pivot itself into 1 before it reaches the columns to
        // its right; `factor` below is copied for the same reason.
        const double divisor = a[column][column];
        for (int k = 0; k < 8; ++k) a[column][k] /= divisor;
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            const double factor = a[row][column];
            for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[column][k];
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) inverse[column * 4 + row] = a[row][column + 4];
    }
    return true;
}

// `up` need not be perpendicular to the line of sight but must not be parallel to it, or the first
// cross product is zero.
matrix look_at(const DVector& eye, const DVector& centre, const DVector& up) {
    const DVector f = (centre - eye).normalized();
    const DVector s = cross(f, up).normalized();
    const DVector u = cross(s, f);
    matrix m{s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, 0, 0, 0, 1};
    const matrix moved{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eye.x, -eye.y, -eye.z, 1};
    return multiplied(m, moved);
}

// With planes at 1 and 3 the depth terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives
// 3 / 3 = 1.
matrix perspective(double fovy, double aspect, double near_plane, double far_plane) {
    const double f = 1 / std::tan(quorin::to_radians(fovy) / 2);
    const double depth = near_plane - far_plane;
    return {f / aspect,
            0,
            0,
            0,
            0,
            f,
            0,
            0,
            0,
            0,
            (far_plane + near_plane) / depth,
            -1,
            0,
            0,
            2 * far_plane * near_plane / depth,
            0};
}

}  // namespace

gl_projection::gl_projection(const quorin::FVector& eye, const quorin::FVector& forward, const quorin::FVector& up,
                             float fovy, double aspect, float near_plane, float far_plane, int width, int height)
    : width_(width), height_(height) {
    const DVector mirrored_eye{eye.x, eye.y, -static_cast<double>(eye.z)};
    const DVector toward = mirrored_eye + DVector{forward.x, forward.y, -static_cast<double>(forward.z)} * 100.0;
    // The right-hand matrix mirrors each point's z before the look-at, which matches the mirrored
    // eye, so callers pass scene points unmirrored.
    const matrix view = multiplied(look_at(mirrored_eye, toward, {up.x, up.y, -static_cast<double>(up.z)}),
                                   {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
    combined_ = multiplied(perspective(fovy, aspect, near_plane, far_plane), view);
    invertible_ = inverted(combined_, inverse_);
}

std::optional<DVector> gl_projection::project(const quorin::FVector& point) const {
    const auto clip = transformed(combined_, {point.x, point.y, point.z, 1});
    // A point behind the eye has a negative w and still gets coordinates.
    if (clip[3] == 0) return std::nullopt;
    const DVector ndc{clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
    // In a window 800 wide, an x of 0.5 lands at 800 * 1.5 / 2 = 600.
    return DVector{width_ * (ndc.x + 1) / 2, height_ * (ndc.y + 1) / 2, (ndc.z + 1) / 2};
}

std::optional<DVector> gl_projection::unproject(const DVector& window) const {
    if (!invertible_) return std::nullopt;
    const auto point =
        transformed(inverse_, {window.x * 2 / width_ - 1, window.y * 2 / height_ - 1, window.z * 2 - 1, 1});
    if (point[3] == 0) return std::nullopt;
    return DVector{point[0] / point[3], point[1] / point[3], point[2] / point[3]};
}

}  // namespace mesaform
