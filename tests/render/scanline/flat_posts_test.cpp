// The flat shape's posts as the scanline renderer works them out must be the very bits that the shape and the shaped
// surface give, on rough grids of odd sizes, at their borders and with every normal method.
#include "render/scanline/flat_posts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/system/processors.h"
#include "heightfield/surface/normals.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "support/grids.h"
#include "views/scene/geometry/shaped_surface.h"

namespace {

using namespace mesaform;
using namespace quorin;

bool same_bits(const FVector& a, const FVector& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Steep enough that the normals lean every way, with a flat stretch, a negative zero and a post so high that the
// squares of the lengths overflow.
float steep(int column, int row) {
    if (column == 2 && row == 1) return -0.0f;
    if (column == 20 && row == 9) return 1e25f;
    if (row == 3) return 7;
    return test::rough(column, row) * 3 - 150;
}

// Long runs are worked out eight posts at a time, with the processor's widest registers or without them.
void expect_the_points_and_normals_of_the_shape_and_its_surface() {
    const int_size sizes[] = {{1, 5}, {6, 1}, {2, 2}, {3, 7}, {17, 6}, {33, 29}, {70, 4}};
    const normal_method methods[] = {normal_method::one_triangle, normal_method::four_triangles,
                                     normal_method::six_triangles, normal_method::eight_triangles};
    for (const int_size size : sizes) {
        heightfield hf;
        test::set_posts(hf, size.width, size.height, steep);
        hf_uv_map shape;
        shape.set_size(size.width, size.height);
        const shaped_surface surface(hf, shape);
        for (const normal_method method : methods) {
            set_normal_comp_method(hf, method);
            const flat_posts posts(hf, shape);
            for (int row = 0; row < size.height; ++row) {
                std::vector<FVector> normals(static_cast<std::size_t>(size.width));
                // In two runs, which may start and end anywhere.
                posts.vertex_normals(row, 0, size.width / 2, normals);
                posts.vertex_normals(row, size.width / 2, size.width, normals);
                for (int column = 0; column < size.width; ++column) {
                    ASSERT_TRUE(
                        same_bits(normals[static_cast<std::size_t>(column)], surface.get_vertex_normal(column, row)))
                        << size.width << " x " << size.height << ", method " << static_cast<int>(method)
                        << ", a row, at " << column << ", " << row;
                }
                for (int column = 0; column < size.width; ++column) {
                    const float elevation = hf.elevation(column, row);
                    ASSERT_TRUE(same_bits(posts.scene_point(column, elevation, row),
                                          shape.map_scene_point(column, elevation, row)))
                        << size.width << " x " << size.height << " at " << column << ", " << row;
                    ASSERT_TRUE(same_bits(posts.vertex_normal(column, row), surface.get_vertex_normal(column, row)))
                        << size.width << " x " << size.height << ", method " << static_cast<int>(method) << " at "
                        << column << ", " << row;
                }
            }
        }
    }
}

TEST(flat_posts, give_the_points_and_normals_of_the_shape_and_its_surface) {
    expect_the_points_and_normals_of_the_shape_and_its_surface();
    const plain_vectors_only plain;
    expect_the_points_and_normals_of_the_shape_and_its_surface();
}

}  // namespace
