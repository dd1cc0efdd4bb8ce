// The scanline rasterizer: depth, light, fog, the cache, the facing test and the statistics.
#include "render/scanline/scanline_rasterizer.h"

#include <gtest/gtest.h>

#include "foundation/drawing/dib.h"
#include "views/scene/scanline_cache.h"

namespace {

using namespace mesaform;
using namespace quorin;

// A flat triangle at height 0 over pixels (0, 0) to (8, 8), with the eye 10 above and the light far above.
class rasterizer_test : public ::testing::Test {
protected:
    rasterizer_test() : rasterizer(int_rect::of_size(10, 10), 1000) {
        picture.create(10, 10, 24);
        rasterizer.target = &picture;
        rasterizer.eye = {0, 10, 0};
        rasterizer.light = {0, 1000, 0};
        rasterizer.vertex_normals = {FVector{0, 1, 0}, FVector{0, 1, 0}, FVector{0, 1, 0}};
    }

    void draw(const _RGBcolor& color, float height = 0) {
        rasterizer.vertex_colors = {color, color, color};
        rasterizer.set_triangle({FVector{0, height, 0}, FVector{8, height, 0}, FVector{0, height, 8}});
        rasterizer.draw({int_point{0, 0}, int_point{8, 0}, int_point{0, 8}});
    }

    dib picture;
    my_triangle_rasterizer rasterizer;
};

TEST_F(rasterizer_test, the_nearer_surface_wins_and_equal_depth_keeps_the_first) {
    draw({1, 0, 0});
    draw({0, 1, 0});
    EXPECT_EQ(picture.get_pixel24(1, 1), (packed_color{255, 0, 0}));
    draw({0, 0, 1}, 1);
    EXPECT_EQ(picture.get_pixel24(1, 1), (packed_color{0, 0, 255}));
    draw({0, 1, 0});
    EXPECT_EQ(picture.get_pixel24(1, 1), (packed_color{0, 0, 255}));
}

TEST_F(rasterizer_test, a_point_on_the_light_is_black_and_fog_beyond_its_distance_is_clamped) {
    // Normals that lean towards the light, which lies on a corner.
    rasterizer.light = {0, 0, 0};
    const FVector leaning = FVector{-1, 1, -1}.normalized();
    rasterizer.vertex_normals = {leaning, leaning, leaning};
    draw({1, 1, 1});
    EXPECT_EQ(picture.get_pixel24(0, 0), (packed_color{0, 0, 0}));
    EXPECT_NE(picture.get_pixel24(2, 2), (packed_color{0, 0, 0}));

    // Grey fog at half the distance: the factor passes 1 and the colour overshoots the fog's, then is clamped.
    rasterizer = my_triangle_rasterizer(int_rect::of_size(10, 10), 1000);
    rasterizer.target = &picture;
    rasterizer.eye = {0, 10, 0};
    rasterizer.light = {0, 1000, 0};
    rasterizer.fog = {.on = true, .color = {0.5f, 0.5f, 0.5f}, .distance = 5};
    draw({1, 1, 1});
    EXPECT_EQ(picture.get_pixel24(1, 1), (packed_color{0, 0, 0}));
}

TEST_F(rasterizer_test, notes_each_visible_pixel_with_its_unlit_colour) {
    scanline_cache cache;
    cache.resize(10, 10);
    rasterizer.cache = &cache;
    rasterizer.light = {100, 100, 0};  // 45 degrees
    draw({1, 0.5f, 0});
    const auto sample = cache.fetch(0, 0);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->point, (FVector{0, 0, 0}));
    EXPECT_EQ(sample->normal, (FVector{0, 1, 0}));
    EXPECT_FLOAT_EQ(sample->color.g, 128 / 255.0f);
    EXPECT_EQ(picture.get_pixel24(0, 0), (packed_color{180, 90, 0}));
    EXPECT_FALSE(cache.fetch(9, 9));
}

TEST_F(rasterizer_test, faces_eye_for_a_triangle_turned_away_or_without_area) {
    EXPECT_FALSE(rasterizer.faces_eye({FVector{0, 0, 0}, FVector{1, 0, 0}, FVector{0, 0, 1}}));
    EXPECT_TRUE(rasterizer.faces_eye({FVector{0, 0, 0}, FVector{0, 0, 1}, FVector{1, 0, 0}}));
    EXPECT_TRUE(rasterizer.faces_eye({FVector{0, 0, 0}, FVector{1, 0, 0}, FVector{2, 0, 0}}));
}

TEST_F(rasterizer_test, counts_triangles_and_micropolygons) {
    EXPECT_EQ(rasterizer.statistics_text(), "0 kilotriangles drawn.\nNo micropolygons generated.");
    rasterizer.set_triangle({FVector{0, 0, 0}, FVector{0, 0, 0}, FVector{0, 0, 0}});
    rasterizer.draw({int_point{3, 3}, int_point{3, 3}, int_point{3, 3}});
    rasterizer.draw({int_point{3, 3}, int_point{3, 3}, int_point{3, 3}});  // as deep as the first: refused
    rasterizer.draw({int_point{0, 5}, int_point{9, 5}, int_point{4, 5}});  // a single row
    EXPECT_EQ(rasterizer.counters().triangles_drawn, 1u);
    EXPECT_EQ(rasterizer.statistics_text(),
              "0 kilotriangles drawn.\n0 kilomicropolygons generated.\n50% micropolygons accepted.");
}

}  // namespace
