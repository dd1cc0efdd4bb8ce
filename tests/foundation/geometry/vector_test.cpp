// Vectors: normals, angles, cross products and packing.
#include "foundation/geometry/vector.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/quaternion.h"
#include "foundation/geometry/vector_field.h"
#include "support/expect_vector.h"

namespace quorin {
namespace {

// Checks the vector types with the matrix, quaternion and vector field built around them. The
// cases centre on conventions a caller must know, such as winding, the order of combined steps and
// truncation, and on inputs that would otherwise yield NaN or overflow. The tests keep no state
// between them.
TEST(vector, the_two_triangle_normals_are_opposite) {
    const std::array<FVector, 3> points{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
    FVector normal;
    normal.set_normal_of(points[0], points[1], points[2]);
    EXPECT_EQ(normal, (FVector{0, 0, 1}));
    normal.set_triangle_normal(points);
    EXPECT_EQ(normal, (FVector{0, 0, -1}));
    // Two equal corners span no area, so there is no direction to normalise and +Y is used.
    normal.set_normal_of(points[0], points[1], points[1]);
    EXPECT_EQ(normal, (FVector{0, 1, 0}));
}

TEST(vector, angles_clamp_their_cosine) {
    const FVector two{2, 0, 0};
    EXPECT_EQ(two.angle_to(two), 0);
    EXPECT_NEAR(two.angle_to({3, 3, 0}, true), 45, 1e-4);
    // A zero vector has no direction, yet the angle is 180 degrees and not NaN.
    EXPECT_NEAR(two.angle_to({}, true), 180, 1e-4);
}

// Squared, a float vector overflows from some 1.8e19 on; its length and direction do not, and what is not finite stays
// so.
TEST(vector, lengths_and_directions_hold_for_vectors_too_long_to_square) {
    // The last scale is close to the float limit: the length 2.5e38 still fits, though its square
    // is far out of range.
    for (const float scale : {1.0f, 1e20f, 1e30f, 5e37f}) {
        const FVector v{3 * scale, 0, -4 * scale};
        EXPECT_FLOAT_EQ(v.length(), 5 * scale) << scale;
        EXPECT_TRUE(is_near(v.normalized_or_up(), {0.6f, 0, -0.8f})) << scale;
    }
    EXPECT_EQ((FVector{3, 0, 4}.length()), 5);
    const float infinity = std::numeric_limits<float>::infinity();
    // Dividing by the largest component to avoid overflow would turn infinity into NaN here.
    EXPECT_EQ((FVector{infinity, 1e30f, 0}.length()), infinity);
    EXPECT_TRUE(std::isnan(FVector{std::nanf(""), 1e30f, 0}.length()));
}

TEST(vector, oriented_cross_flips_below_one_half) {
    FVector single;
    // The test uses the cross product before any normalising: (0, 0, 2) dotted with the reference
    // gives 0.4, which is below one half and flips it. The double version below reaches exactly
    // 0.5, stays unflipped and keeps its length of 2.
    single.set_oriented_cross({0, 0, 0.2f}, {2, 0, 0}, {0, 1, 0});
    EXPECT_EQ(single, (FVector{0, 0, -1}));
    DVector precise;
    precise.set_oriented_cross({0, 0, 0.25}, {2, 0, 0}, {0, 1, 0});
    EXPECT_EQ(precise, (DVector{0, 0, 2}));
}

TEST(vector, packing_truncates) {
    packed_normal normal;
    normal.pack({1, -1, 0.5f});
    // 0.5 scales to 16383.5 and loses its fraction; -1 maps to -32767, leaving -32768 out.
    EXPECT_EQ((std::array<int, 3>{normal.x, normal.y, normal.z}), (std::array{32767, -32767, 16383}));
    EXPECT_TRUE(is_near(normal.unpack(), {1, -1, 16383.0f / 32767}));
}

TEST(matrix4, later_steps_apply_first) {
    CFMatrix4 matrix;
    matrix.scale({2, 3, 4});
    matrix.translate({1, 1, 1});
    matrix.multiply(std::array<double, 16>{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});  // +X to +Y
    // The point turns to (0, 5, 1), moves to (1, 6, 2) and is scaled to (2, 18, 8).
    EXPECT_EQ(matrix.transform_point({5, 0, 1}), (FVector{2, 18, 8}));
}

TEST(quaternion, two_quarter_turns_make_a_third_of_a_turn_about_the_diagonal) {
    quaternion turn({1, 0, 0}, half_pi);
    // The order shows in the axis: with the factors swapped, its z would be negative.
    turn.multiply({{0, 1, 0}, half_pi});
    EXPECT_TRUE(is_near(turn.get_axis_angle().axis, FVector{1, 1, 1}.normalized()));
    EXPECT_NEAR(turn.get_axis_angle().radians, two_pi / 3, 1e-5);
}

TEST(quaternion, no_rotation_has_an_axis_despite_rounding) {
    // Just above 1 the arc cosine is undefined, and just below it the angle is tiny but not 0,
    // about 0.0007, while the vector part is still zero and gives no axis.
    for (const float w : {1.0f, 1.0000001f, 0.99999994f}) {
        quaternion still;
        still.w = w;
        EXPECT_EQ(still.get_axis_angle().axis, (FVector{1, 0, 0}));
        EXPECT_NEAR(still.get_axis_angle().radians, 0, 1e-3);
    }
}

TEST(vector_field, accumulates_and_survives_a_failed_resize) {
    FVectorField field;
    field.resize(3, 2);
    field.set(2, 0, {1, 2, 3});
    // In rows of three this cell directly follows (2, 0); with a row length of 2 both would share
    // one index and the first value would be lost.
    field.set(0, 1, {9, 9, 9});
    field.set_second(2, 0, {0, 1, 0});
    field.accumulate(2, 0, 0.5f);
    // The number of cells is far beyond int, and the refusal must come before the old size or
    // contents are touched.
    EXPECT_THROW(field.resize(INT_MAX, INT_MAX), code_error);
    EXPECT_EQ(field.size(), (int_size{3, 2}));
    EXPECT_EQ(field.get(2, 0), (FVector{1, 2.5f, 3}));
}

}  // namespace
}  // namespace quorin
