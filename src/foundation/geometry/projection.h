// The matrices of a perspective view and the projection of points through them, worked out as OpenGL and GLU define
// them but without a context, so that software renderers need no OpenGL. Matrices run column by column, as OpenGL's.
#pragma once

#include <array>
#include <optional>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"

namespace quorin {

using matrix4d = std::array<double, 16>;

matrix4d identity_matrix4d();
matrix4d multiply(const matrix4d& first, const matrix4d& second);  // first x second: second applies first

// As gluPerspective and gluLookAt would make them.
matrix4d perspective_matrix(double fovy_degrees, double aspect, double near_plane, double far_plane);
matrix4d look_at_matrix(const DVector& eye, const DVector& centre, const DVector& up);

struct view_transform {
    matrix4d modelview = identity_matrix4d();
    matrix4d projection = identity_matrix4d();
    std::array<int, 4> viewport{0, 0, 1, 1};  // x, y, width, height

    // As gluProject: window x and y from the bottom left corner, and depth from 0 at the near plane to 1 at the far
    // one. None when the point lies in the plane of the eye.
    std::optional<DVector> project(const DVector& point) const;

    // As gluUnProject; none when the matrices cannot be inverted.
    std::optional<DVector> unproject(const DVector& window) const;
};

// The general inverse, if there is one.
std::optional<matrix4d> inverted(const matrix4d& matrix);

}  // namespace quorin
