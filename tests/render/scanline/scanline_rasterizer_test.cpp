// The scanline rasterizer: depth, light, fog, the cache, the facing test and the statistics.
#include "render/scanline/scanline_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
        rasterizer.finish_pixels();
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

// Only the last of the pixels that win one place before they are lit reaches the picture; the cache keeps the last
// that was lit, since one on the light is not noted.
TEST_F(rasterizer_test, lights_only_the_last_winner_of_a_pixel) {
    scanline_cache cache;
    cache.resize(10, 10);
    rasterizer.cache = &cache;
    rasterizer.light = {100, 100, 0};
    const auto draw_held = [&](const _RGBcolor& color, float height) {
        rasterizer.vertex_colors = {color, color, color};
        rasterizer.set_triangle({FVector{0, height, 0}, FVector{8, height, 0}, FVector{0, height, 8}});
        rasterizer.draw({int_point{0, 0}, int_point{8, 0}, int_point{0, 8}});
    };
    draw_held({1, 0, 0}, 0);
    draw_held({0, 1, 0}, 1);
    EXPECT_EQ(picture.get_pixel24(0, 0), (packed_color{0, 0, 0}));  // nothing lit yet
    EXPECT_FALSE(cache.fetch(0, 0));
    rasterizer.finish_pixels();
    // 99 / |(100, 99, 0)| = 0.70355 of 255
    EXPECT_EQ(picture.get_pixel24(0, 0), (packed_color{0, 179, 0}));
    ASSERT_TRUE(cache.fetch(0, 0));
    EXPECT_EQ(cache.fetch(0, 0)->point, (FVector{0, 1, 0}));

    // A nearer one whose corner lies on the light, after a lit one since the last finish: black, and the cache keeps
    // the lit one.
    draw_held({0, 0, 1}, 2);
    rasterizer.light = {0, 3, 0};
    draw_held({1, 1, 1}, 3);
    rasterizer.finish_pixels();
    EXPECT_EQ(picture.get_pixel24(0, 0), (packed_color{0, 0, 0}));
    ASSERT_TRUE(cache.fetch(0, 0));
    EXPECT_EQ(cache.fetch(0, 0)->point, (FVector{0, 2, 0}));
    EXPECT_EQ(cache.fetch(0, 0)->color.to_colorref(), (packed_color{0, 0, 255}));
    // Beside the light, in its plane: black too, but noted.
    EXPECT_TRUE(cache.fetch(1, 1));
}

// More pixels than are held at once: those lit early are lit again by what wins them later.
TEST(my_triangle_rasterizer, a_picture_covered_twice_before_it_is_finished_shows_the_nearer_cover) {
    const int side = 300;
    dib picture(side, side, 24);
    scanline_cache cache;
    cache.resize(side, side);
    my_triangle_rasterizer rasterizer(int_rect::of_size(side, side), 1000);
    rasterizer.target = &picture;
    rasterizer.cache = &cache;
    rasterizer.eye = {0, 100, 0};
    rasterizer.light = {0, 1000, 0};
    rasterizer.vertex_normals = {FVector{0, 1, 0}, FVector{0, 1, 0}, FVector{0, 1, 0}};
    const auto cover = [&](const _RGBcolor& color, float height) {
        rasterizer.vertex_colors = {color, color, color};
        const float far = side;
        rasterizer.set_triangle({FVector{0, height, 0}, FVector{far, height, 0}, FVector{0, height, far}});
        rasterizer.draw({int_point{0, 0}, int_point{side * 2, 0}, int_point{0, side * 2}});
    };
    cover({1, 0, 0}, 0);
    cover({0, 0, 1}, 10);
    rasterizer.finish_pixels();
    for (int y = 0; y < side; y += 7) {
        for (int x = 0; x < side; x += 7) {
            ASSERT_GT(picture.get_pixel24(x, y).blue, 200) << x << ", " << y;
            ASSERT_EQ(picture.get_pixel24(x, y).red, 0) << x << ", " << y;
            ASSERT_EQ(cache.fetch(x, y)->color.to_colorref(), (packed_color{0, 0, 255})) << x << ", " << y;
        }
    }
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

// A micropolygon left out early must be one that draw leaves out, counted the same: inside and outside the picture and
// the rasterizer's columns, nearer than, as deep as and behind what is there.
TEST(my_triangle_rasterizer, drops_exactly_the_micropolygons_that_draw_leaves_out) {
    const int_rect clip = int_rect::of_size(6, 4);
    my_triangle_rasterizer early(clip, 100);
    my_triangle_rasterizer plain(clip, 100);
    dib early_picture(6, 4, 24);
    dib plain_picture(6, 4, 24);
    early.target = &early_picture;
    plain.target = &plain_picture;
    for (my_triangle_rasterizer* rasterizer : {&early, &plain}) {
        rasterizer->set_columns(1, 4);
        rasterizer->light = {0, 50, 0};
        rasterizer->vertex_normals = {FVector{0, 1, 0}, FVector{0, 1, 0}, FVector{0, 1, 0}};
        rasterizer->vertex_colors = {_RGBcolor{1, 1, 1}, _RGBcolor{1, 1, 1}, _RGBcolor{1, 1, 1}};
    }
    const int_point points[] = {{-1, 1}, {0, 2}, {1, 0}, {2, 2}, {4, 3}, {5, 1}, {3, 4}, {7, -2}};
    const std::array<float, 2> edges[] = {{50, 50}, {40, 60}, {50, 50}, {60, 30}, {45.5f, 45.5f}, {101, 99}};
    int dropped = 0;
    for (const std::array<float, 2>& edge : edges) {
        for (const int_point point : points) {
            if (early.drops_micropolygon(point, edge[0], edge[1])) {
                ++dropped;
            } else {
                early.vertex_depths = {edge[0], edge[1], 70};
                early.draw({point, point, point});
            }
            plain.vertex_depths = {edge[0], edge[1], 70};
            plain.draw({point, point, point});
            const triangle_counters &a = early.counters(), &b = plain.counters();
            ASSERT_EQ(a.micropolygons_generated, b.micropolygons_generated) << point.x << ", " << point.y;
            ASSERT_EQ(a.micropolygons_accepted, b.micropolygons_accepted) << point.x << ", " << point.y;
            ASSERT_EQ(a.triangles_drawn, b.triangles_drawn) << point.x << ", " << point.y;
        }
    }
    early.finish_pixels();
    plain.finish_pixels();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(early.depth_at(x, y), plain.depth_at(x, y)) << x << ", " << y;
            EXPECT_EQ(early_picture.get_pixel24(x, y), plain_picture.get_pixel24(x, y)) << x << ", " << y;
        }
    }
    EXPECT_GT(dropped, 20);
    EXPECT_GT(plain.counters().micropolygons_accepted, 3u);
}

// A triangle of a few rows is drawn without the base class's walk, which must give the same bytes: over rough
// surfaces, across the picture's edges and the rasterizer's columns, lit and fogged, and deferred; with some columns
// and with all, whose last is the picture's.
TEST(my_triangle_rasterizer, draws_triangles_of_a_few_rows_as_the_base_class_walk_does) {
    std::uint32_t state = 2024;
    const auto next = [&state](int low, int high) {
        state = state * 1103515245u + 12345u;
        return low + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
    };
    const auto fraction = [&] { return static_cast<float>(next(0, 1000)) / 1000; };
    const std::array<int, 2> column_ranges[] = {{2, 9},
                                                {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (const auto& [first_column, last_column] : column_ranges) {
        for (const bool deferred : {false, true}) {
            struct drawing {
                dib picture{13, 11, 24};
                scanline_cache cache;
                my_triangle_rasterizer rasterizer{int_rect::of_size(13, 11), 100};
            };
            drawing few_rows;
            drawing walked;
            for (drawing* d : {&few_rows, &walked}) {
                d->cache.resize(13, 11);
                d->rasterizer.target = &d->picture;
                d->rasterizer.cache = &d->cache;
                d->rasterizer.deferred = deferred;
                d->rasterizer.light = {6, 30, 5};
                d->rasterizer.fog = {.on = true, .color = {0.2f, 0.3f, 0.9f}, .distance = 80};
                d->rasterizer.set_columns(first_column, last_column);
            }
            for (int trial = 0; trial < 3000; ++trial) {
                const int x = next(-3, 15);
                const int y = next(-3, 13);
                const int rows = next(0, 5);
                const std::array<int_point, 3> points{{{x + next(-2, 2), y + next(0, rows)},
                                                       {x + next(-4, 4), y + next(0, rows)},
                                                       {x + next(-2, 2), y + next(0, rows)}}};
                std::array<FVector, 3> normals;
                std::array<_RGBcolor, 3> colors;
                std::array<FVector, 3> positions;
                std::array<float, 3> depths{};
                for (std::size_t i = 0; i < 3; ++i) {
                    normals[i] = {fraction() - 0.5f, fraction() + 0.1f, fraction() - 0.5f};
                    colors[i] = {fraction(), fraction(), fraction()};
                    positions[i] = {static_cast<float>(points[i].x), fraction() * 3, static_cast<float>(points[i].y)};
                    depths[i] = 40 + fraction() * 20;
                }
                for (drawing* d : {&few_rows, &walked}) {
                    d->rasterizer.vertex_normals = normals;
                    d->rasterizer.vertex_colors = colors;
                    d->rasterizer.vertex_positions = positions;
                    d->rasterizer.vertex_depths = depths;
                }
                few_rows.rasterizer.draw(points);
                walked.rasterizer.rasterize(points);
                // Now and then, so that some pixels are lit more than once.
                if (trial % 700 == 0) few_rows.rasterizer.finish_pixels();
                if (trial % 900 == 0) walked.rasterizer.finish_pixels();
            }
            few_rows.rasterizer.finish_pixels();
            walked.rasterizer.finish_pixels();
            const triangle_counters &a = few_rows.rasterizer.counters(), &b = walked.rasterizer.counters();
            EXPECT_EQ(a.triangles_drawn, b.triangles_drawn);
            EXPECT_GT(a.triangles_drawn, 500u);
            for (int y = 0; y < 11; ++y) {
                for (int x = 0; x < 13; ++x) {
                    ASSERT_EQ(few_rows.rasterizer.depth_at(x, y), walked.rasterizer.depth_at(x, y)) << x << ", " << y;
                    ASSERT_EQ(few_rows.picture.get_pixel24(x, y), walked.picture.get_pixel24(x, y)) << x << ", " << y;
                    const auto one = few_rows.cache.fetch(x, y);
                    const auto other = walked.cache.fetch(x, y);
                    ASSERT_EQ(one.has_value(), other.has_value()) << x << ", " << y;
                    if (one) {
                        EXPECT_EQ(one->point, other->point);
                        EXPECT_EQ(one->normal, other->normal);
                        EXPECT_EQ(one->color.to_colorref(), other->color.to_colorref());
                    }
                }
            }
        }
    }
}

}  // namespace
