// The normals of the surface, their methods and their cache.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/system/processors.h"
#include "heightfield/grid/paste.h"
#include "heightfield/surface/geometry_obtainer.h"
#include "heightfield/surface/normal_method_scope.h"
#include "heightfield/surface/normals.h"
#include "heightfield/surface/sampling.h"
#include "support/grids.h"

namespace quorin {
namespace {

using test::rows;

MATCHER_P3(PointsAlong, x, y, z, "") {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return (arg - DVector{double(x), double(y), double(z)}.normalized().as<float>()).length() < 1e-6;
}

TEST(normals, every_fan_finds_the_normal_of_a_plane) {
    test::grid plane(3, 3, [](int x, int z) { return x - 2 * z; });
    for (int method = 0; method < 5; ++method) {
        set_normal_comp_method(plane, normal_method(method));
        for (int post = 0; post < 9; ++post)
            EXPECT_THAT(normal_at(plane, post % 3, post / 3, 2), PointsAlong(-2, 1, 4));
    }
    EXPECT_EQ(normal_at(test::grid({{1}, {5}, {2}}), 0, 1), FVector::unit_y());
}

// A fan's normals are summed from its first triangle on, so that a zero keeps its sign. On flat ground the triangle
// to the west and north of a post has (1, 0, 0) x (1, 0, -1) = (-0, 1, 0): the whole fan of method 0, and of the
// bottom right corner by any method. Kept rows of posts give the same, in either copy of their loop.
TEST(normals, a_fan_of_one_triangle_keeps_the_sign_of_its_zeros) {
    test::grid flat(12, 3, [](int, int) { return 0; });
    const auto west_and_north = [](const FVector& n) {
        return n == FVector::unit_y() && std::signbit(n.x) && !std::signbit(n.z);
    };
    EXPECT_TRUE(west_and_north(normal_at(flat, 11, 2)));
    set_normal_comp_method(flat, normal_method::one_triangle);
    for (const bool plain : {false, true}) {
        std::optional<plain_vectors_only> plain_copy;
        if (plain) plain_copy.emplace();
        EXPECT_TRUE(west_and_north(normal_at(flat, 5, 1)));
        build_normals_cache(flat, flat.extents(), 1);
        for (int column = 1; column < 11; ++column) EXPECT_TRUE(west_and_north(normal_at(flat, column, 1))) << column;
        invalidate_normals_cache(flat);
    }
}

TEST(normals, each_method_has_its_own_fan) {
    // Only the north-east neighbour is raised. The triangles that touch it tilt by 45 degrees, each along one axis.
    test::grid grid({{0, 0, 1}, {0, 0, 0}, {0, 0, 0}});
    const double tilted = std::sqrt(0.5);
    const auto by = [&](normal_method method) {
        const normal_method_scope scope(grid, method, true);
        return normal_at(grid, 1, 1);
    };
    EXPECT_THAT(by(normal_method::one_triangle), PointsAlong(0, 1, 0));
    EXPECT_THAT(by(normal_method::four_triangles), PointsAlong(-2 * tilted, 2 + 2 * tilted, 0));
    EXPECT_THAT(by(normal_method::six_triangles), PointsAlong(-tilted, 4 + 2 * tilted, tilted));
    EXPECT_EQ(normal_comp_method(grid), normal_method::eight_triangles);
    EXPECT_THAT(normal_at(grid, 1, 1), PointsAlong(-tilted, 6 + 2 * tilted, tilted));
    EXPECT_THAT(normal_at(grid, 1, 0), PointsAlong(-tilted, 1 + tilted, 0));
    EXPECT_THAT(normal_at(grid, 2, 1), PointsAlong(0, 1 + tilted, tilted));
}

TEST(normals, the_lattice_serves_only_its_own_posts_scale_and_method) {
    test::grid grid(8, 8, [](int x, int) { return x; });
    build_normals_cache(grid, {1, 1, 5, 5}, 2);
    EXPECT_THAT(normal_at(grid, 3, 3, 2), PointsAlong(-2, 1, 0));

    fill(grid, whole_grid, 0);
    set_normal_comp_method(grid, normal_method::eight_triangles);
    EXPECT_THAT(normal_at(grid, 3, 3), PointsAlong(-1, 1, 0));
    EXPECT_THAT(normal_at(grid, 2, 3), PointsAlong(0, 1, 0));
    EXPECT_THAT(normal_at(grid, 5, 3), PointsAlong(0, 1, 0));
    set_normal_comp_method(grid, normal_method::six_triangles);
    EXPECT_THAT(normal_at(grid, 3, 3), PointsAlong(0, 1, 0));
}

TEST(normals, cached_corners_are_never_stale) {
    test::grid grid(4, 4, test::rough);
    corner_normal_cache corners;
    const auto check = [&](float scale) {
        EXPECT_EQ(interpolated_normal(grid, 1.25, 1.5, scale, corners), interpolated_normal(grid, 1.25, 1.5, scale));
    };
    set_interpolate_normals(grid, false);
    EXPECT_EQ(interpolated_normal(grid, 1.25, 1.5, 1, corners), normal_at(grid, 1, 1));
    set_interpolate_normals(grid, true);
    check(1);
    check(3);
    grid.set_elevation(2, 2, -40);
    grid.update_range();
    check(3);

    // In the lower left triangle, the corners weigh 1 - fz, fz - fx and fx.
    const FVector blend = normal_at(grid, 1, 1) * 0.5f + normal_at(grid, 1, 2) * 0.25f + normal_at(grid, 2, 2) * 0.25f;
    EXPECT_THAT(interpolated_normal(grid, 1.25, 1.5), PointsAlong(blend.x, blend.y, blend.z));
}

// Bit for bit, so that a kept normal and a computed one never differ by a rounding or the sign of a zero.
bool same_bits(const FVector& a, const FVector& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(normals, kept_normals_have_the_bits_of_computed_ones) {
    // Rough, with flat patches (zeros of either sign in the products), steep cliffs and large values; sizes around the
    // widths of a run of posts taken together, and areas that start and end inside a row.
    const auto terrain = [](int x, int z) -> float {
        const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(z) * 19349663u);
        if (hash % 5 == 0) return 0;
        if (hash % 7 == 0) return 1e6f;
        return static_cast<float>(hash % 2001) / 7.0f - 140;
    };
    constexpr int_rect everything{0, 0, 1 << 20, 1 << 20};
    struct area_case {
        int width, breadth;
        int_rect area;
    };
    const area_case cases[] = {{10, 3, everything}, {9, 9, everything},      {37, 11, everything},
                               {64, 5, everything}, {41, 17, {3, 2, 30, 9}}, {41, 17, {0, 15, 40, 16}},
                               {12, 1, everything}, {1, 12, everything},     {26, 26, {9, 0, 25, 0}}};
    for (const area_case& c : cases) {
        test::grid grid(c.width, c.breadth, terrain);
        for (int run = 0; run < 8; ++run) {
            const int method = run % 4;
            set_normal_comp_method(grid, normal_method(method));
            const int_rect area = c.area.intersected(grid.extents());
            {
                // Rows of posts are kept in the wide registers where the processor has them, and in the plain ones.
                std::optional<plain_vectors_only> plain_copy;
                if (run >= 4) plain_copy.emplace();
                build_normals_cache(grid, area, 1);
            }
            std::vector<FVector> kept, interpolated;
            for (int row = area.top; row <= area.bottom; ++row)
                for (int column = area.left; column <= area.right; ++column)
                    kept.push_back(normal_at(grid, column, row));
            corner_normal_cache corners;
            for (double z = 0; z <= c.breadth - 1; z += 0.375)
                for (double x = 0; x <= c.width - 1; x += 0.625)
                    interpolated.push_back(interpolated_normal(grid, x, z, 1, corners));

            invalidate_normals_cache(grid);
            std::size_t i = 0;
            for (int row = area.top; row <= area.bottom; ++row) {
                for (int column = area.left; column <= area.right; ++column, ++i) {
                    const FVector computed = normal_at(grid, column, row);
                    ASSERT_TRUE(same_bits(kept[i], computed))
                        << c.width << " x " << c.breadth << ", method " << method << (run >= 4 ? " plain" : "")
                        << ", post " << column << ", " << row << ": " << kept[i].x << ", " << kept[i].y << ", "
                        << kept[i].z;
                }
            }
            i = 0;
            for (double z = 0; z <= c.breadth - 1; z += 0.375) {
                for (double x = 0; x <= c.width - 1; x += 0.625, ++i) {
                    ASSERT_TRUE(same_bits(interpolated[i], interpolated_normal(grid, x, z)))
                        << c.width << " x " << c.breadth << ", method " << method << " at " << x << ", " << z;
                }
            }
        }
    }
}

TEST(sampling, cells_are_split_along_the_main_diagonal) {
    const test::grid grid({{0, 100}, {20, 8}});
    const double cases[][3] = {{0, 0.5, 10},     {0.5, 0, 50}, {0.5, 0.5, 4}, {0.75, 0.25, 52},
                               {0.25, 0.75, 12}, {1, 0.5, 54}, {0.5, 1, 14},  {1, 1, 8}};
    for (const auto& [x, z, expected] : cases) EXPECT_NEAR(interpolated_elevation(grid, x, z), expected, 1e-12);
}

TEST(sampling, gives_slope_shade_and_points_by_uv) {
    const test::grid ramp(5, 3, [](int x, int) { return x; });
    EXPECT_NEAR(slope_at(ramp, 1.5, 0.25), 45, 1e-4);
    EXPECT_EQ(slope_at(heightfield(2, 2), 0.5, 0.25), 0);

    // The shade is |a / π − 1|, where a is the fast arctangent of the rise d, d / (0.28 d² + 1) below 1 and else
    // π / 2 − d / (d² + 0.28) (less π for a fall), turned back by an eighth of a turn into 0 to 2π.
    const float shades[][2] = {{0, 0.75}, {1, 0.9987}, {-1, 0.4987}, {0.5, 0.8987}, {-1000, 0.2503}};
    for (const auto& [rise, shade] : shades)
        EXPECT_NEAR(gradient_at(test::grid({{0, 0}, {0, rise}}), 0, 0), shade, 1e-4);
    EXPECT_EQ(gradient_at(test::grid(rows{{0, 9}}), 1, 0), 0.75);

    FVector point, normal;
    hf_geometry_obtainer(ramp).obtain({0.375, 1}, &point, &normal);
    EXPECT_EQ(point, (FVector{1.5, 1.5, 2}));
    EXPECT_THAT(normal, PointsAlong(-1, 1, 0));
}

}  // namespace
}  // namespace quorin
