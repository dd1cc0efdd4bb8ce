// The projection of the scene pane's OpenGL picture, computed without OpenGL: a look-at from the camera with z
// mirrored, a perspective and a viewport of the picture's size.
#pragma once

#include <array>
#include <optional>

#include "foundation/geometry/vector.h"

namespace mesaform {

class gl_projection {
public:
    // `fovy` is the vertical angle in degrees.
    gl_projection(const quorin::FVector& eye, const quorin::FVector& forward, const quorin::FVector& up, float fovy,
                  double aspect, float near_plane, float far_plane, int width, int height);

    // To window coordinates (y up from the bottom, depth from 0 to 1) and back. None where w vanishes.
    std::optional<quorin::DVector> project(const quorin::FVector& point) const;
    std::optional<quorin::DVector> unproject(const quorin::DVector& window) const;

private:
    using matrix = std::array<double, 16>;  // by columns, as OpenGL keeps them

    matrix combined_{};
    matrix inverse_{};
    bool invertible_ = false;
    int width_;
    int height_;
};

}  // namespace mesaform
