// Sampling, slab boxes, normals and lines of sight. None of them needs OpenGL.
#include <gtest/gtest.h>

#include <cmath>

#include "heightfield/heightfield.h"
#include "heightfield/surface/normals.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "scene/base_shapes/plane_map.h"
#include "scene/camera/object_3D.h"
#include "settings/styles/view_aspects.h"
#include "views/scene/geometry/sampling.h"
#include "views/scene/geometry/shaped_surface.h"

namespace {

using namespace mesaform;
using namespace quorin;

float distance(const FVector& a, const FVector& b) {
    return (a - b).length();
}

object_3D eye_at(const FVector& position, const FVector& target) {
    object_3D eye;
    eye.position = position;
    eye.look_at(target);
    return eye;
}

// A run is its first post, its step and its number of posts. Neighbouring runs share a post, so no
// gap opens between them: for 0 to 99 by 4, 25 posts reach 96, then 96 and 98 by 2, then 98 and 99
// by 1.
TEST(scene_sampling, runs_end_exactly_at_the_edge) {
    using runs = std::vector<sample_run>;
    EXPECT_EQ(cover_with_runs(0, 128, 2), (runs{{0, 2, 65}}));
    EXPECT_EQ(cover_with_runs(0, 99, 4), (runs{{0, 4, 25}, {96, 2, 2}, {98, 1, 2}}));
    EXPECT_EQ(cover_with_runs(128, 256, 3), (runs{{128, 3, 43}, {254, 1, 3}}));
    // A step longer than the stretch is cut to the stretch, and one below 1 counts as 1.
    EXPECT_EQ(cover_with_runs(0, 16, 1 << 30), (runs{{0, 16, 2}}));
    EXPECT_EQ(cover_with_runs(0, 5, -2), (runs{{0, 1, 6}}));
}

// The step doubles at 128 and at each further power of two: 600 is past 128, 256 and 512, so 3
// becomes 24. The growth has an end: at 9000 a step of 2 gives 128, where one more doubling at
// 8192 would give 256.
TEST(scene_sampling, steps_double_with_distance) {
    EXPECT_EQ(steps_by_distance(1, 127), 1);
    EXPECT_EQ(steps_by_distance(1, 200), 2);
    EXPECT_EQ(steps_by_distance(1, 300), 4);
    EXPECT_EQ(steps_by_distance(1, 8191), 64);
    EXPECT_EQ(steps_by_distance(3, 600), 24);
    EXPECT_EQ(steps_by_distance(2, 9000), 128);
}

// The left and top sides fall back to a multiple of 128, as 300 does to 256, while the right and
// bottom sides may end anywhere. A point outside the render area, column 10 against 200 to 250,
// still gives an area with cells.
TEST(scene_sampling, the_area_is_cut_to_the_render_area_and_the_subsection) {
    const int_rect extents = int_rect::of_size(1000, 1000);
    hf_view_aspects aspects;
    EXPECT_EQ(draw_rect(aspects, extents, {}), extents);

    aspects.subsect = true;
    EXPECT_EQ(draw_rect(aspects, extents, {10, 5000}), (int_rect{0, 768, 128, 999}));
    aspects.render_rect = {200, 300, 250, 2000};
    EXPECT_EQ(draw_rect(aspects, extents, {10, 500}), (int_rect{128, 384, 250, 564}));
    // The largest diameter must not overflow when it is added to the point; it simply leaves the
    // whole render area.
    aspects.subsectdiam = 0xffffffff;
    EXPECT_EQ(draw_rect(aspects, extents, {10, 500}), (int_rect{128, 256, 250, 999}));
    aspects.subsectdiam = 1;
    EXPECT_FALSE(draw_rect(aspects, extents, {10, 500}).has_cells());
}

class shaped : public ::testing::Test {
protected:
    heightfield hf{257, 129};
    plane_hf_uv_map plane;
    // Declared last, since members are built in this order and the surface is made from the other
    // two.
    shaped_surface surface{hf, plane};

    shaped() {
        plane.scale = {2, 3, 4};
        // 256 cells of width 2 and 128 cells of depth 4 both measure 512, so the plane reaches
        // from -256 to 256 either way.
        plane.set_size(hf.width(), hf.breadth());
        hf.update_range();
    }
};

// Column 128 belongs to slab 0 and to slab 1, so a single changed post must raise both boxes, to
// 10 × 3 = 30, and leave slab 2 flat.
TEST_F(shaped, slab_boxes_follow_an_edit_on_the_border_between_slabs) {
    ASSERT_EQ(surface.surface_slabs().size(), 6u);
    EXPECT_EQ(surface.surface_slabs()[0].min, (FVector{-256, 0, -256}));

    hf.post(128, 5) = 10;
    surface.invalidate_slabs(int_rect{128, 5, 128, 5});
    const auto boxes = surface.surface_slabs();
    EXPECT_EQ(boxes[0].max, (FVector{0, 30, 256}));
    EXPECT_EQ(boxes[1].max.y, 30);
    EXPECT_EQ(boxes[2].max.y, 0);

    // The water level is scaled like the elevations: 2 × 3 = 6 and 5 × 3 = 15.
    EXPECT_EQ(surface.water_slabs(2)[1].max.y, 6);
    EXPECT_EQ(surface.water_slabs(5)[1].min.y, 15);
}

// The ramp rises by 1 a column, which the scale turns into 3 up for 2 along, so the normal leans
// by (-3, 2, 0). Posts on the border have neighbours on one side only and must give the same.
TEST_F(shaped, normals_are_those_of_the_scaled_slope_with_every_method) {
    for (int row = 0; row < hf.breadth(); ++row) {
        for (int column = 0; column < hf.width(); ++column) hf.post(column, row) = static_cast<float>(column);
    }
    const FVector expected = FVector{-3, 2, 0}.normalized();
    for (const int method : {0, 1, 2, 3}) {
        set_normal_comp_method(hf, static_cast<normal_method>(method));
        for (const int column : {0, 7, 256}) {
            for (const int row : {0, 7, 128}) {
                EXPECT_LT(distance(surface.get_vertex_normal(column, row), expected), 1e-5f) << column << ' ' << row;
            }
        }
    }
}

// The diagonal runs from (5, 5) to (6, 6). At (5.75, 5.25) the three corners weigh 0.25, 0.5 and
// 0.25, hence the factor 2 for the corner off the diagonal.
TEST_F(shaped, normals_are_blended_within_the_triangles_of_a_cell) {
    hf.post(5, 5) = 2;
    hf.post(6, 5) = -1;
    const auto at = [&](int column, int row) { return surface.get_vertex_normal(column, row); };
    EXPECT_EQ(surface.get_normal_at(5, 5), at(5, 5));
    EXPECT_LT(distance(surface.get_normal_at(5.5, 5.5), (at(5, 5) + at(6, 6)).normalized()), 1e-5f);
    EXPECT_LT(distance(surface.get_normal_at(5.75, 5.25), (at(5, 5) + 2.0f * at(6, 5) + at(6, 6)).normalized()), 1e-5f);
    EXPECT_LT(distance(surface.get_normal_at(5.25, 5.75), (at(5, 5) + 2.0f * at(5, 6) + at(6, 6)).normalized()), 1e-5f);

    // Without blending, the whole cell takes the normal of its first post.
    set_interpolate_normals(hf, false);
    EXPECT_EQ(surface.get_normal_at(5.5, 5.5), at(5, 5));
}

TEST_F(shaped, the_camera_target_is_found_on_a_scaled_plane_and_just_past_its_edge) {
    const auto hit = surface.camera_looks_at_hf(eye_at({0, 100, -400}, {200, 0, 100}));
    ASSERT_TRUE(hit);
    EXPECT_LT(distance(*hit, {200, 0, 100}), 0.01f);

    // The eye is 500 from the edge at x = 256, so 2.5 beyond it is about 0.3 degrees and still a
    // hit, while 10 beyond it is over one degree and a miss.
    EXPECT_TRUE(surface.camera_looks_at_hf(eye_at({256, 300, -400}, {258.5f, 0, 0})));  // 0.3 degrees
    EXPECT_FALSE(surface.camera_looks_at_hf(eye_at({256, 300, -400}, {266, 0, 0})));
}

// The eye looks at the centre from about five radii away, so the line of sight meets the sphere
// twice. The far point would be two radii off, well outside the tolerance of a hundredth.
TEST_F(shaped, the_camera_target_on_a_sphere_is_on_the_near_side_from_every_direction) {
    const auto sphere = make_hf_uv_map(uv_map_kind::sphere);
    sphere->set_size(hf.width(), hf.breadth());
    surface.set_shape(*sphere);
    const float radius = sphere->map_scene_point(10, 0, 64).length();

    for (const FVector& way : {FVector{0.1f, 0.2f, 1}, FVector{0.1f, -0.2f, -1}, FVector{-1, 0.3f, 0.2f}}) {
        const auto hit = surface.camera_looks_at_hf(eye_at(way * (5 * radius), {}));
        ASSERT_TRUE(hit);
        EXPECT_LT(distance(*hit, way.normalized() * radius), radius / 100);
    }
    EXPECT_NEAR(std::abs(surface.get_vertex_normal(10, 0).y), 1, 0.01);  // at a pole, whose triangles have no area
}

}  // namespace
