// Where the scanline scene's points land in the picture: the projection of posts one by one and four at a time, the
// picture areas of cells, and whether a ball projects smaller than some pixels.
#include "render/scanline/scanline_scene.h"

#include <algorithm>
#include <cmath>

#include "foundation/system/processors.h"
#include "render/scanline/scanline_band.h"

namespace mesaform {

using namespace quorin;
using namespace scanline_detail;

// Projects world points into picture coordinates through one combined matrix, a viewport and a
// scale, all fixed when the view is constructed. project_all takes points four at a time through
// project_lanes, compiled for plain or wide registers, and hands what remains to project.
// ball_projects_below reads the same matrix but only bounds a size, without projecting the ball's
// outline. The two cell_box_of overloads turn a cell's four corners, already projected, into the
// box handed on for drawing.
std::optional<cell_box> cell_box_of(const std::array<projected_point, 4>& corners, int width, int height) {
    // Seeding from the first corner means a NaN there stays in the box, whereas std::min and
    // std::max pass over a NaN in a later corner.
    double low_x = corners[0].x, high_x = corners[0].x, low_y = corners[0].y, high_y = corners[0].y;
    for (const projected_point& corner : corners) {
        low_x = std::min(low_x, corner.x);
        high_x = std::max(high_x, corner.x);
        low_y = std::min(low_y, corner.y);
        high_y = std::max(high_y, corner.y);
    }
    return visible_box(
        {saturated_trunc(low_x), saturated_trunc(low_y), saturated_trunc(high_x), saturated_trunc(high_y)}, width,
        height);
}

std::optional<cell_box> cell_box_of(int_point a, int_point b, int_point c, int_point d, int width, int height) {
    return box_of_pixels(a, b, c, d, width, height);
}

// w_slope_ is the most w can change per unit of distance in any direction. It is computed from
// combined_, which must therefore be declared before it in the class, as members are initialized
// in declaration order.
scanline_view::scanline_view(const view_transform& transform, float near, int_size pane, int render_scale,
                             const FVector& eye_point)
    : near_plane(near),
      width(pane.width),
      height(pane.height),
      scale(render_scale),
      eye(eye_point),
      combined_(multiply(transform.projection, transform.modelview)),
      viewport_(transform.viewport),
      w_slope_(std::sqrt(combined_[3] * combined_[3] + combined_[7] * combined_[7] + combined_[11] * combined_[11])) {}

namespace {

#pragma GCC diagnostic ignored "-Wpsabi"
// splat writes out its four values by hand, so it has to change along with this count.
constexpr int projection_lanes = 4;
using double_lanes = double __attribute__((vector_size(projection_lanes * sizeof(double))));
using float_lanes = float __attribute__((vector_size(projection_lanes * sizeof(float))));

[[gnu::always_inline]] inline double_lanes splat(double value) {
    return double_lanes{value, value, value, value};
}

// Lanes of doubles with the terms in project_unscaled's order; compiled as many times as there are kinds of registers.
[[gnu::always_inline]] inline std::size_t project_lanes(const matrix4d& m, const std::array<int, 4>& viewport,
                                                        int height, int scale, float near_plane, const FVector& eye,
                                                        std::span<const FVector> points, std::span<projected_point> out,
                                                        std::span<float> distances) {
    std::size_t i = 0;
    // Ten points are taken as 0 to 3 and 4 to 7, and 8 is returned. Adding to i, not subtracting
    // from the unsigned size, keeps fewer than four points from wrapping round.
    for (; i + projection_lanes <= points.size(); i += projection_lanes) {
        double_lanes x, y, z;
        float_lanes fx, fy, fz;
        for (int k = 0; k < projection_lanes; ++k) {
            const FVector& point = points[i + static_cast<std::size_t>(k)];
            fx[k] = point.x;
            fy[k] = point.y;
            fz[k] = point.z;
            x[k] = point.x;
            y[k] = point.y;
            z[k] = point.z;
        }
        // As FVector::length, which scales a vector whose square overflows: such a lane is left to it.
        const float_lanes ex = fx - eye.x, ey = fy - eye.y, ez = fz - eye.z;
        const float_lanes squared = ex * ex + ey * ey + ez * ez;
        for (int k = 0; k < projection_lanes; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            // A NaN fails this comparison too and goes to length().
            distances[at] =
                squared[k] <= std::numeric_limits<float>::max() ? std::sqrt(squared[k]) : (points[at] - eye).length();
        }
        // The matrix is stored by columns, so a row's terms lie four apart; w is row 3.
        const double_lanes w = splat(m[3]) * x + splat(m[7]) * y + splat(m[11]) * z + splat(m[15]);
        // A zero w gives infinity or NaN in its own lane only, which the store loop below
        // discards.
        const double_lanes half_over_w = splat(0.5) / w;
        const double_lanes across = splat(m[0]) * x + splat(m[4]) * y + splat(m[8]) * z + splat(m[12]);
        const double_lanes down = splat(m[1]) * x + splat(m[5]) * y + splat(m[9]) * z + splat(m[13]);
        const double_lanes deep = splat(m[2]) * x + splat(m[6]) * y + splat(m[10]) * z + splat(m[14]);
        const double_lanes px = (across * half_over_w + splat(0.5)) * splat(viewport[2]) + splat(viewport[0]);
        // Flips y, as the viewport counts upwards and the picture downwards: with viewport and
        // pane both 600 high from 0, down equal to w gives 0.
        const double_lanes py =
            splat(height) - ((down * half_over_w + splat(0.5)) * splat(viewport[3]) + splat(viewport[1]));
        const double_lanes depth = deep * half_over_w + splat(0.5);
        for (int k = 0; k < projection_lanes; ++k) {
            projected_point& result = out[i + static_cast<std::size_t>(k)];
            if (w[k] == 0) {
                result = {};
                continue;
            }
            // The scale comes after the flip, so height is the unscaled pane's. A point with
            // negative w still counts as projected; only in_front tells it apart.
            result = {.x = px[k] * scale,
                      .y = py[k] * scale,
                      .depth = depth[k],
                      .in_front = w[k] >= near_plane,
                      .projected = true};
        }
    }
    return i;
}

std::size_t project_lanes_plain(const matrix4d& m, const std::array<int, 4>& viewport, int height, int scale,
                                float near_plane, const FVector& eye, std::span<const FVector> points,
                                std::span<projected_point> out, std::span<float> distances) {
    return project_lanes(m, viewport, height, scale, near_plane, eye, points, out, distances);
}

#if defined(__x86_64__)
// May run only where has_wide_vectors() holds, since other processors lack these instructions.
// Flattening pulls the calls inside, so that they use the wide registers too.
[[gnu::target("avx2"), gnu::flatten]] std::size_t project_lanes_wide(
    const matrix4d& m, const std::array<int, 4>& viewport, int height, int scale, float near_plane, const FVector& eye,
    std::span<const FVector> points, std::span<projected_point> out, std::span<float> distances) {
    return project_lanes(m, viewport, height, scale, near_plane, eye, points, out, distances);
}
#endif

}  // namespace

// out and distances are written at the index of each point, so both must be at least as long as
// points.
void scanline_view::project_all(std::span<const FVector> points, std::span<projected_point> out,
                                std::span<float> distances) const {
#if defined(__x86_64__)
    std::size_t done =
        has_wide_vectors()
            ? project_lanes_wide(combined_, viewport_, height, scale, near_plane, eye, points, out, distances)
            : project_lanes_plain(combined_, viewport_, height, scale, near_plane, eye, points, out, distances);
#else
    std::size_t done =
        project_lanes_plain(combined_, viewport_, height, scale, near_plane, eye, points, out, distances);
#endif
    // Finishes the last points, three at most.
    for (; done < points.size(); ++done) {
        out[done] = project(points[done]);
        distances[done] = (points[done] - eye).length();
    }
}

// Where x = (a . p + a0) / (w . p + w0) and p = c + d with |d| <= r, x - x(c) = (g . d) / (w(c) (w(c) + w . d)) with
// g = a w(c) - (a . c + a0) w, so the rectangle is at most |g| r / (w(c) (w(c) - |w| r)) x the viewport wide.
bool scanline_view::ball_projects_below(const FVector& centre, float radius, double side) const {
    const matrix4d& m = combined_;
    const double x = centre.x, y = centre.y, z = centre.z, r = radius;
    const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
    // The smallest w anywhere in the ball: with w 10, slope 1 and radius 2 it is 8.
    const double least_w = w - w_slope_ * r;
    // A ball reaching w = 0 has no bounded projection, so the answer is no; the negated test
    // catches NaN as well.
    if (!(least_w > 0)) return false;
    // |g| r / (w lw) x viewport x margin < side, squared, as no side of it is negative.
    constexpr double margin = 1 + 1e-6;
    // Multiplying side out avoids a division and, with both sides squared, a root.
    const double limit = side * w * least_w;
    const auto below = [&](int row, int viewport_side) {
        const double at_centre = m[row] * x + m[row + 4] * y + m[row + 8] * z + m[row + 12];
        // With m[0] = 1, w = 10 and the centre at x = 0, g is 10 long if the other terms vanish.
        // Radius 1, slope 1 and a viewport 800 wide compare 8000 with side x 90, so a side of 100
        // passes and 80 does not.
        const double gx = m[row] * w - at_centre * m[3];
        const double gy = m[row + 4] * w - at_centre * m[7];
        const double gz = m[row + 8] * w - at_centre * m[11];
        // This local hides the view's own scale, so side is measured in pixels before render
        // scaling.
        const double scale = r * viewport_side * margin;
        return (gx * gx + gy * gy + gz * gz) * (scale * scale) < limit * limit;
    };
    return below(0, viewport_[2]) && below(1, viewport_[3]);
}

}  // namespace mesaform
