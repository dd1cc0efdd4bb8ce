// The surface of a heightfield between its posts, its slope and its quick shade.
#include <algorithm>
#include <cmath>

#include "heightfield/surface/sampling.h"

#include "foundation/numbers/to_int.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/normals.h"

namespace quorin {
namespace {

// Linear within each of a cell's two triangles, which meet on the diagonal from its top left to its bottom right.
template <typename Value, typename Real>
Value across_cell(const Value& top_left, const Value& top_right, const Value& bottom_left, const Value& bottom_right,
                  Real fx, Real fz) {
    const auto between = [](const Value& from, const Value& to, Real part) { return from + (to - from) * part; };
    // The edges come first because the divisions below rely on it: with fz at 1 one divisor would
    // be zero, with fz at 0 the other.
    if (fx == 0) return between(top_left, bottom_left, fz);
    if (fx == 1) return between(top_right, bottom_right, fz);
    if (fz == 0) return between(top_left, top_right, fx);
    if (fz == 1) return between(bottom_left, bottom_right, fx);

    const Value diagonal = between(top_left, bottom_right, fz);
    if (fx == fz) return diagonal;
    // Both ends lie at height fz, one on the diagonal and one on the cell's side. With corners 0,
    // 4, 8, 10 in parameter order, fx 0.5 and fz 0.25, diagonal is 2.5 and right 5.5, giving 5.5 -
    // 3 * 0.5 / 0.75 = 3.5.
    if (fx > fz) {
        const Value right = between(top_right, bottom_right, fz);
        return right + (diagonal - right) * (1 - fx) / (1 - fz);
    }
    const Value left = between(top_left, bottom_left, fz);
    return left + (diagonal - left) * fx / fz;
}

// Positions come from arithmetic that may overshoot the grid a little; they must not lead outside it.
int_point cell_of(const heightfield& grid, double x, double z) {
    return grid.extents().clamp_point({to_int(x), to_int(z)});
}

// Approximate, in radians. From 1 on it uses pi/2 - arctan(1/d), which for a negative d is half a
// turn too much.
float quick_arctangent(float d) {
    if (std::fabs(d) < 1) return d / (0.28f * d * d + 1);
    const float angle = 1.5707963f - d / (d * d + 0.28f);
    return d < 0 ? angle - 3.1415927f : angle;
}

}  // namespace

double interpolated_elevation(const heightfield& grid, double x, double z) {
    const auto [column, row] = cell_of(grid, x, z);
    // At the last column or row the neighbour is the post itself, so no post outside the grid is
    // read.
    const int next_column = std::min(column + 1, grid.width() - 1);
    const int next_row = std::min(row + 1, grid.breadth() - 1);
    return across_cell<double>(grid.elevation(column, row), grid.elevation(next_column, row),
                               grid.elevation(column, next_row), grid.elevation(next_column, next_row), x - column,
                               z - row);
}

FVector interpolated_normal(const heightfield& grid, double x, double z, float scale) {
    corner_normal_cache corners;
    return interpolated_normal(grid, x, z, scale, corners);
}

FVector interpolated_normal(const heightfield& grid, double x, double z, float scale, corner_normal_cache& corners) {
    const int_point cell = cell_of(grid, x, z);
    const double fx = x - cell.x;
    const double fz = z - cell.y;
    // Without a neighbour to the right and below, the cell's own post gives the normal unblended.
    const bool blends = grid.normals().interpolates() && cell.x < grid.width() - 1 && cell.y < grid.breadth() - 1;

    // A default key has revision 0, so the first call always fills the corners. Without blends in
    // the key, a fill of the top left corner alone could pass for all four.
    if (const corner_normal_cache::key key{grid.normals().revision(), cell, scale, blends}; key != corners.key_) {
        corners.key_ = key;
        const normal_lattice& kept = grid.normals();
        // The lattice is kept at scale 1 only; on null the normals are computed below.
        if (const FVector* top_left = blends && scale == 1 ? kept.cell_corners(cell.x, cell.y) : nullptr) {
            // What normal_at would give, straight from the lattice.
            const FVector* bottom_left = top_left + kept.row_stride();
            corners.top_left_ = top_left[0];
            corners.top_right_ = top_left[1];
            corners.bottom_left_ = bottom_left[0];
            corners.bottom_right_ = bottom_left[1];
        } else {
            corners.top_left_ = normal_at(grid, cell.x, cell.y, scale);
            if (blends) {
                corners.top_right_ = normal_at(grid, cell.x + 1, cell.y, scale);
                corners.bottom_left_ = normal_at(grid, cell.x, cell.y + 1, scale);
                corners.bottom_right_ = normal_at(grid, cell.x + 1, cell.y + 1, scale);
            }
        }
    }
    if (!blends || (fx == 0 && fz == 0)) return corners.top_left_;

    // Blending unit vectors that differ shortens them, so the length is restored.
    return across_cell(corners.top_left_, corners.top_right_, corners.bottom_left_, corners.bottom_right_,
                       static_cast<float>(fx), static_cast<float>(fz))
        .normalized();
}

double slope_at(const heightfield& grid, double x, double z) {
    const double rise = interpolated_normal(grid, x, z).y;
    // Rounding can lift y above 1, where asin is undefined. A y of 0.5 gives 90 - 30 = 60 degrees.
    return rise >= 1 ? 0 : 90 - std::asin(rise) * 180 / 3.1415926;
}

float gradient_at(const heightfield& grid, int column, int row) {
    constexpr float flat_shade = 0.75f;
    if (grid.width() < 2 || grid.breadth() < 2) return flat_shade;
    // The first column and row have no north-west neighbour and take the shade of the next.
    column = std::max(column, 1);
    row = std::max(row, 1);

    constexpr float half_turn = 3.1415925f;
    constexpr float full_turn = 2 * half_turn;
    // Level ground gives -pi/4, a full turn makes that 7 pi/4, and |1.75 - 1| is 0.75. A rise near
    // 1 is brightest.
    float angle = quick_arctangent(grid.elevation(column, row) - grid.elevation(column - 1, row - 1)) - full_turn / 8;
    if (angle < 0) angle += full_turn;
    return std::fabs(angle / half_turn - 1);
}

}  // namespace quorin
