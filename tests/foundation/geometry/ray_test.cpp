// Rays against triangles and boxes, and wrapping into the unit square.
#include "foundation/geometry/ray.h"

#include <gtest/gtest.h>

#include <utility>

namespace quorin {
namespace {

// Checks where rays meet triangles and boxes, and how texture coordinates wrap. A triangle hit
// gives the position u, v within the triangle and the distance t along the ray; a box gives the
// interval of t spent inside it. A miss is an empty optional in both.
TEST(ray, hits_a_triangle_from_either_side_and_behind) {
    const std::array<FVector, 3> triangle{{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}};
    const auto shoot = [&](FVector from, FVector along) { return fray{from, along}.intersect_triangle(triangle); };

    const triangle_hit hit = shoot({0, 0, -10}, {0, 0, 1}).value();
    // The hit point is the first corner plus 0.25 of the edge to the second and 0.5 of the edge to
    // the third.
    EXPECT_EQ((FVector{hit.u, hit.v, hit.t}), (FVector{0.25f, 0.5f, 10}));
    // A triangle behind the origin still counts as a hit with negative t, so callers that want
    // only what lies ahead must check the sign.
    EXPECT_EQ(shoot({0, 0, -10}, {0, 0, -1}).value().t, -10);
    EXPECT_TRUE(shoot({0.5f, 0, 1}, {0, 0, -1})) << "on an edge";
    // Here u is 0.55 and v is 0.5; their sum passes 1, so the point lies beyond the slanted edge.
    EXPECT_FALSE(shoot({0.6f, 0, 1}, {0, 0, -1}));
    EXPECT_FALSE(shoot({-5, 0, 0}, {1, 0, 0})) << "in the triangle's plane";
}

TEST(box, gives_the_stretch_of_a_ray_inside_it) {
    using stretch = std::optional<std::pair<double, double>>;
    const std::pair<fray, stretch> cases[] = {
        {{{0.5f, 0.5f, 0.5f}, {1, 0, 0}}, {{0, 0.5}}},
        {{{0.5f, 4, 0.5f}, {0, -1, 0}}, {{2, 4}}},
        {{{-1, -1, -2}, {1, 1, 1}}, {{2, 2}}},
        {{{0.5f, 1, -1}, {0.00005f, 0, 1}}, {{1, 4}}},
        {{{-0.0001f, 1, -1}, {0.00005f, 0, 1}}, {}},  // too slow to count as coming nearer
        {{{2, 1, 1}, {1, 0, 0}}, {}},
        {{{1, 1, 1}, {1, 0, 0}}, {}},
        {{{-1, -5, 1}, {1, 1, 0}}, {}},
    };
    const fbox box{{0, 0, 0}, {1, 2, 3}};
    // An interval starts at 0 when the ray begins inside. Touching at a single point ahead counts,
    // as at t = 2, but leaving from a face at t = 0 does not.
    for (const auto& [ray, expected] : cases) {
        const auto found = box.intersect_ray(ray);
        EXPECT_EQ((found ? stretch{{found->t_near, found->t_far}} : stretch{}), expected)
            << format_precise(ray.origin.as<double>());
    }
    // Corner indices are not bit masks of the axes: index 3 differs from the first corner in z
    // alone.
    EXPECT_EQ(box.corners()[3], (FVector{0, 0, 3}));
    EXPECT_EQ(box.corners()[5], (FVector{1, 2, 0}));
}

TEST(wrap_uv, folds_into_the_unit_square) {
    // Whole numbers land on different ends: 1 becomes 0, but -2 becomes 1, so the result can be 1
    // itself.
    const std::pair<FPoint, FPoint> cases[] = {{{-0.25f, 1.25f}, {0.75f, 0.25f}}, {{1, -2}, {0, 1}}};
    for (auto [point, expected] : cases) {
        wrap_uv(point.x, point.y);
        EXPECT_EQ(point, expected);
    }
}

}  // namespace
}  // namespace quorin
