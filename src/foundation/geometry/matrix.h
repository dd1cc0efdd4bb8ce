// Orientations, held as their three axes: (x, y, z) goes to x right + y up + z forward. Angles are in degrees.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/geometry/named_vector.h"
#include "foundation/geometry/vector.h"
#include "foundation/objects/generic_object.h"

namespace quorin {

enum class matrix_axis { forward = 0, up = 1, right = 2 };

struct CFMatrix : generic_object {
    CFVector right = FVector::unit_x();
    CFVector up = FVector::unit_y();
    CFVector forward = FVector::unit_z();

    CFMatrix() = default;
    CFMatrix(const FVector& right_axis, const FVector& up_axis, const FVector& forward_axis)
        : right(right_axis), up(up_axis), forward(forward_axis) {}

    void set_identity() { *this = {}; }

    // Counter-clockwise as seen from the tip of the axis, which may have any length but zero.
    void set_axis_rotation(const FVector& axis, float degrees);

    // Turns about Y by degrees.z, then about X by degrees.x, then about Z by degrees.y; each of them clockwise.
    void set_from_angles(const FVector& degrees);

    void set_product(const CFMatrix& first, const CFMatrix& second);

    // The axis is fixed in space; it does not turn with the matrix.
    void rotate_about_axis(const FVector& axis, float degrees);

    void transpose();

    // Throws math_error, and changes nothing, when there is no inverse.
    void invert();

    // Undoes the drift of many small rotations. Forward keeps its direction.
    void orthonormalize();

    [[nodiscard]] FVector transform(const FVector& v) const { return v.x * right + v.y * up + v.z * forward; }

    // As `transform`, but a vector too short to have a direction comes back as it is.
    [[nodiscard]] FVector rotate_vector(const FVector& v) const;

    // Column by column, as OpenGL takes it.
    std::array<double, 16> get_matrix4d() const;

    // The axis for a scene file, after the three have been set at right angles in double precision.
    std::string axis_text(matrix_axis which, double scale = 1) const;

    // The axes are the children "right", "up" and "forward".
    generic_object* find_child(std::string_view name) override;

    friend bool operator==(const CFMatrix& a, const CFMatrix& b) {
        return a.right == b.right && a.up == b.up && a.forward == b.forward;
    }
};

// Unlike CFMatrix, it starts as all zeros.
struct CDMatrix {
    DVector right;
    DVector up;
    DVector forward;

    void assign(const CFMatrix& source);

    // Forward stays as it is, and no length is changed to one.
    void orthogonalize();

    std::string axis_text(matrix_axis which, double scale = 1) const;
};

[[nodiscard]] FVector rotate_point_about_axis(const FVector& point, const FVector& centre, const FVector& axis,
                                              float degrees);

// Tilts the vector by the rotation that takes +Y to the normal.
[[nodiscard]] FVector align_to_normal(const FVector& vector, const FVector& unit_normal);

}  // namespace quorin
