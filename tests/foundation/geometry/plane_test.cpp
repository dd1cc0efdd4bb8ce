// Plane geometry: rectangles, turns, affine maps, polygons and triangles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/affine2d.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/polygon.h"

namespace quorin {
namespace {

// Checks 2D geometry: inclusive cell rectangles, point rotation, affine maps, and polygon and
// segment queries. The tests are independent and concentrate on borders, such as shared edges,
// degenerate segments and determinants that cannot be divided by. Results are compared exactly
// where rounding must not show, and within a tolerance elsewhere.
TEST(int_rect, edges_are_inclusive) {
    const int_rect one_cell{3, 3, 3, 3};
    EXPECT_TRUE(one_cell.has_cells());
    EXPECT_FALSE(one_cell.is_non_empty());
    EXPECT_EQ(int_rect::of_size(4, 4).intersected({3, 3, 9, 9}), one_cell);
    // The overlap would run from 5 to 1, which is -3 cells each way; multiplying those would give
    // 9 instead of 0.
    EXPECT_EQ(int_rect::of_size(2, 2).intersected({5, 5, 9, 9}).cell_count(), 0u);
    EXPECT_EQ(int_rect::none().united(one_cell), one_cell);
    // The count is 2 to the power 32, one more than 32 bits can hold.
    EXPECT_EQ(int_rect::of_size(65536, 65536).cell_count(), 1ull << 32);

    int_rect rect{5, 8, 1, 2};
    rect.normalize();
    EXPECT_EQ(rect.clamp_point({5, -7}), (int_point{5, 2}));
    EXPECT_EQ(rect.clamp_point({0, 9}), (int_point{1, 8}));
}

TEST(rotate_point_2d, quarter_turns_are_exact) {
    // Sine and cosine of a quarter turn in radians leave tiny remainders, so exact equality needs
    // these angles handled apart, after whole turns are dropped: 450 acts as 90.
    const std::pair<double, DPoint> cases[] = {{90, {-4, 3}},   {-90, {4, -3}},  {450, {-4, 3}},
                                               {-270, {-4, 3}}, {180, {-3, -4}}, {-720, {3, 4}}};
    for (const auto& [degrees, expected] : cases) EXPECT_EQ(rotate_point_2d({3, 4}, degrees), expected) << degrees;
    EXPECT_NEAR((rotate_point_2d({2, 0}, 30) - DPoint{std::sqrt(3.0), 1}).length(), 0, 1e-6);
    // Half a degree past the quarter turn must not be snapped to it, so x has to be negative.
    EXPECT_LT(rotate_point_2d({1, 0}, 90.5).x, 0);
}

TEST(affine2d, later_steps_apply_first_and_can_be_undone) {
    affine2d map{2, 0, 0, 3, 10, 20};
    map.rotate(90);
    map.concat({1, 0, 0, 1, 1, 2});
    // The step added last acts first: (3, 5) moves to (4, 7), turns to (-7, 4), scales to (-14,
    // 12) and ends at (-4, 32).
    EXPECT_NEAR((map.transform({3, 5}) - FPoint{-4, 32}).length(), 0, 1e-5);
    EXPECT_NEAR((map.inverse_transform({-4, 32}) - FPoint{3, 5}).length(), 0, 1e-5);
    EXPECT_THROW((void)(affine2d{1, 2, 2, 4, 0, 0}.invert()), code_error);

    // A determinant that is not a finite number other than 0 leaves nothing to divide by.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        affine2d map;
        bool invertible;
    } cases[] = {{{2, 0, 0, 3, 10, 20}, true},        {{1e20f, 0, 0, 1e-20f, 0, 0}, true},
                 {{0, 0, 0, 3, 0, 0}, false},         {{nan, 0, 0, 3, 0, 0}, false},
                 {{1e20f, 0, 0, 1e20f, 0, 0}, false}, {{1e-25f, 0, 0, 1e-25f, 0, 0}, false}};
    // What counts is the determinant in float, not the size of the entries: 1e20 times 1e-20 is
    // usable, while 1e40 overflows to infinity and 1e-50 underflows to 0.
    for (const auto& [map, invertible] : cases) {
        EXPECT_EQ(map.is_invertible(), invertible) << map.a << " " << map.d;
        if (!invertible) {
            EXPECT_THROW((void)map.invert(), code_error) << map.a << " " << map.d;
        }
    }
}

TEST(polygon, only_the_lesser_edges_belong_to_it) {
    const std::array<DPoint, 4> square{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    // With the edges at x = 0 and y = 0 inside and the opposite ones outside, a point on the
    // border between two adjoining squares belongs to just one of them.
    for (const DPoint inside : {DPoint{0.5, 0.5}, {0.5, 0}, {0, 0.5}}) EXPECT_TRUE(point_in_polygon(square, inside));
    for (const DPoint outside : {DPoint{0.5, 1}, {1, 0.5}, {-1, 0.5}}) EXPECT_FALSE(point_in_polygon(square, outside));
}

TEST(polygon, distance_to_a_segment_stops_at_its_ends) {
    // The nearest point is the end (1, 0), giving the root of 2; the endless line would be only 1
    // away.
    EXPECT_FLOAT_EQ(point_segment_distance({0, 0}, {1, 0}, {2, 1}), std::sqrt(2.0f));
    EXPECT_EQ(closest_point_on_segment({0, 0}, {4, 0}, {1, 1}), (FPoint{1, 0}));
    // A segment of no length has no direction to project onto, so the distance is that to its
    // single point.
    EXPECT_EQ(point_segment_distance({1, 1}, {1, 1}, {4, 5}), 5);
}

TEST(polygon, clipping_keeps_the_area_inside) {
    const std::array<DPoint, 4> diamond{{{0, -3}, {3, 0}, {0, 3}, {-3, 0}}};
    polygon_clipper clipper;
    const auto octagon = clipper.clip_polygon_to_rect(diamond, {-2, -2}, {2, 2});
    EXPECT_EQ(octagon.size(), 8u);
    // The diamond covers 18, and the rectangle cuts a triangle of area 1 off each of its four
    // corners.
    EXPECT_NEAR(polygon_area(octagon), 14, 1e-9);
    EXPECT_TRUE(clipper.clip_polygon_to_rect(diamond, {2, 2}, {3, 3}).empty());
    // The longest side slightly exceeds the sum of the others, which would put a negative number
    // under the root in Heron's formula.
    EXPECT_EQ(triangle_area(1, 1, 2.0000001), 0);
}

}  // namespace
}  // namespace quorin
