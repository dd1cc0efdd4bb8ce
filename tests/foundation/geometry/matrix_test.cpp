// Matrices: rotations, inverses and squaring up.
#include "foundation/geometry/matrix.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "support/expect_vector.h"

namespace quorin {
namespace {

// Exercises CFMatrix, whose three axis vectors are listed as right, up and forward, along with
// free functions that turn points and tilt vectors. The tests share no state: they build small
// matrices and compare them axis by axis through expect_matrix. Exact comparison is kept for cases
// where nothing may change.
void expect_matrix(const CFMatrix& actual, const CFMatrix& expected) {
    EXPECT_TRUE(is_near(actual.right, expected.right));
    EXPECT_TRUE(is_near(actual.up, expected.up));
    EXPECT_TRUE(is_near(actual.forward, expected.forward));
}

TEST(matrix, axis_rotations_are_right_handed) {
    CFMatrix matrix;
    // The axis is not of unit length, so its length must not affect the turn. A third of a turn
    // about the diagonal takes X to Y, Y to Z and Z to X.
    matrix.set_axis_rotation({2, 2, 2}, 120);
    expect_matrix(matrix, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
    EXPECT_TRUE(is_near(rotate_point_about_axis({3, 1, 1}, {1, 1, 1}, {0, 0, 2}, 90), {1, 3, 1}));
    EXPECT_EQ(rotate_point_about_axis({1, 1, 1}, {1, 1, 1}, {0, 0, 2}, 90), (FVector{1, 1, 1}));
}

TEST(matrix, angles_turn_about_y_then_x_then_z) {
    CFMatrix matrix;
    matrix.set_from_angles({0, 0, 90});
    EXPECT_TRUE(is_near(matrix.transform({1, 0, 0}), {0, 0, 1}));

    CFMatrix stepwise;
    stepwise.rotate_about_axis({0, 1, 0}, -70);
    stepwise.rotate_about_axis({1, 0, 0}, -20);
    stepwise.rotate_about_axis({0, 0, 1}, -50);
    // The angles are turns about X, Z and Y in that order, with the sign reversed: 70 becomes -70
    // about Y.
    matrix.set_from_angles({20, 50, 70});
    expect_matrix(matrix, stepwise);
}

TEST(matrix, inverts_unless_singular) {
    const CFMatrix skewed{{2, 1, 0}, {0, 1, 3}, {1, 0, 4}};
    CFMatrix product = skewed;
    product.invert();
    // The destination is also an operand, so set_product must not overwrite components it still
    // has to read.
    product.set_product(skewed, product);
    expect_matrix(product, {});

    const CFMatrix flat{{1, 2, 3}, {1, 2, 3}, {0, 0, 1}};
    CFMatrix copy = flat;
    EXPECT_THROW(copy.invert(), math_error);
    EXPECT_TRUE(copy == flat);
}

TEST(matrix, squaring_up_keeps_forward_and_handedness) {
    CFMatrix mirrored{{-1, 0.1f, 0}, {0, 1, 0.25f}, {0, 0, 2}};
    EXPECT_EQ(mirrored.axis_text(matrix_axis::forward, 0.25), "< 0.00000000000, 0.00000000000, 0.50000000000 >");
    EXPECT_NE(mirrored.axis_text(matrix_axis::up).find(" 4.00000000000,"), std::string::npos);
    // Forward only changes length and up loses its 0.25 along forward. Right stays at -X, where a
    // plain cross product of up and forward would give +X.
    mirrored.orthonormalize();
    expect_matrix(mirrored, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
}

TEST(matrix, components_are_read_by_path) {
    CFMatrix matrix{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    EXPECT_EQ(matrix.get_float_at("right/y"), 2);
    EXPECT_EQ(matrix.get_float_at("up/x"), 4);
    EXPECT_EQ(matrix.get_float_at("forward/z"), 9);
    for (const char* path : {"right/w", "Up/x", "x"}) EXPECT_THROW(matrix.get_float_at(path), unfindable_object);
    EXPECT_EQ(CFPoint(1, 2).get_float_at("y"), 2);
    EXPECT_THROW(CFPoint().get_float_at("z"), unfindable_object);
}

TEST(matrix, vectors_tilt_with_a_normal) {
    // The tilt that takes +Y to the normal +X takes +X to -Y, so (1, 2, 3) becomes (2, -1, 3).
    EXPECT_TRUE(is_near(align_to_normal({1, 2, 3}, {1, 0, 0}), {2, -1, 3}));
    EXPECT_TRUE(is_near(align_to_normal({0, 2, 0}, {0, -1, 0}), {0, -2, 0}));
    EXPECT_EQ(align_to_normal({1, 2, 3}, {0, 1, 0}), (FVector{1, 2, 3}));
}

}  // namespace
}  // namespace quorin
