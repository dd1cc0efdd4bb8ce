// The scanline renderer: lighting, fog, the cache and Colorize, bumps, rocks and waves, and what lies behind the eye.
#include "render/scanline/scanline_renderer.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <random>

#include "foundation/drawing/dib.h"
#include "pluginhost/services/host_binding.h"
#include "pluginhost/services/host_entries.h"
#include "render/scanline/scanline_random.h"
#include "render/scanline/scanline_rasterizer.h"
#include "render/scanline/scanline_relight.h"
#include "render/scanline/scanline_settings.h"
#include "scene/base_shapes/curved_maps.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "scene/base_shapes/lathe_map.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "views/layout/pane_layout.h"
#include "views/scene/scanline_cache.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

constexpr _RGBcolor white{1, 1, 1};

class scanline : public test::view_fixture {
protected:
    scanline() {
        add_scanline_commands(quorin::commands());
        open_view();
        view->panes().resize_scene_to({400, 400});
        QTest::qWait(250);
        settings.bumpy_terrain = false;
    }

    scene_pane& pane() { return view->scene(); }

    // A flat white ground at 0 under a light 100 above its middle, seen straight down from 200 up.
    void scene_a(int side = 513) {
        set_terrain(heightfield(side, side));
        view->hf_vis.colormap.set_two_color_ramp(white, white);
        view->lights_linked = false;
        pane().aspects.general.solid.lighting = lighting_level::quick;
        pane().aspects.objects.shown.water = false;
        pane().aspects.objects.shown.fog = false;
        pane().set_light_position({0, 100, 0});
        look_down_from({0, 200, 0});
    }

    void look_down_from(const FVector& position) {
        view->camera.position = position;
        view->camera.orientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        view->camera.fov = 60;
    }

    scanline_result render() { return render_scanline_picture(pane(), settings); }

    int level_at(int x, int y) { return pane().scene_dib().color_at(x, y).green; }

    std::vector<std::uint8_t> picture_bytes() {
        const dib& picture = pane().scene_dib();
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint8_t* row = picture.picture_row(y);
            bytes.insert(bytes.end(), row, row + picture.width() * 3);
        }
        return bytes;
    }

    // A pixel whose cached point lies this far from the middle of the ground.
    std::optional<int_point> pixel_at_distance(float distance) {
        const scanline_cache& cache = pane().scanline_cache();
        for (int y = 0; y < cache.height(); ++y) {
            for (int x = 0; x < cache.width(); ++x) {
                const auto sample = cache.fetch(x, y);
                if (sample && std::abs(std::hypot(sample->point.x, sample->point.z) - distance) < 0.05f) {
                    return int_point{x, y};
                }
            }
        }
        return std::nullopt;
    }

    scanline_render_settings settings;
};

TEST(scanline_random, starts_from_zero_as_the_classic_generator) {
    scanline_random random;
    random.seed(0);
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i) drawn.push_back(random.next());
    EXPECT_EQ(drawn, (std::vector<int>{38, 7719, 21238, 2437, 8855}));
}

TEST(scanline_random, discarding_draws_leaves_it_where_drawing_them_would) {
    scanline_random drawing;
    scanline_random discarding;
    drawing.seed(0);
    discarding.seed(0);
    for (int i = 0; i < 8; ++i) drawing.next();
    discarding.discard<8>();
    for (int i = 0; i < 4; ++i) drawing.next();
    discarding.discard<4>();
    discarding.discard_if<5>(false);
    for (int i = 0; i < 2; ++i) drawing.next();
    discarding.discard_if<2>(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(discarding.next(), drawing.next());
    for (const std::uint64_t count : {0u, 1u, 2u, 3u, 100u, 12345u}) {
        for (std::uint64_t i = 0; i < count; ++i) drawing.next();
        discarding.discard(count);
        EXPECT_EQ(discarding.next(), drawing.next()) << count;
    }
}

// Far cells, too small for bumps and rocks, make their draws in one run, as they would one by one.
template <bool bumps, bool rocks>
void expect_a_run_to_draw_as_its_cells(const std::vector<int>& drawn, const std::vector<int>& limits) {
    scanline_random run;
    scanline_random single;
    run.seed(11);
    single.seed(11);
    run.draw_for_small_cells<bumps, rocks, 8>(
        drawn.size(), [&](std::size_t i) { return drawn[i] != 0; }, [&](std::size_t i) { return limits[i]; });
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (!drawn[i]) continue;
        if (bumps) single.next();
        if (rocks && single.next() <= limits[i]) single.discard<8>();
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.next(), single.next()) << bumps << rocks;

    // The same run given only the drawn cells' limits, of every length, so that both ends of a pair are met.
    if constexpr (rocks) {
        std::vector<std::int32_t> drawn_limits;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i]) drawn_limits.push_back(limits[i]);
        }
        for (const std::size_t length :
             {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, drawn_limits.size()}) {
            scanline_random compact;
            scanline_random each;
            compact.seed(11);
            each.seed(11);
            compact.draw_for_drawn_small_cells<bumps, 8>(std::span(drawn_limits).first(length));
            for (std::size_t i = 0; i < length; ++i) {
                if (bumps) each.next();
                if (each.next() <= drawn_limits[i]) each.discard<8>();
            }
            for (int i = 0; i < 3; ++i) EXPECT_EQ(compact.next(), each.next()) << bumps << ", " << length;
        }
    }
}

TEST(scanline_random, a_run_of_small_cells_draws_as_the_cells_one_by_one) {
    std::mt19937 pick(3);
    std::vector<int> drawn(5000);
    std::vector<int> limits(5000);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        drawn[i] = pick() % 3 != 0;
        limits[i] = static_cast<int>(pick() % 40000) - 4000;  // also below every draw and above them all
    }
    expect_a_run_to_draw_as_its_cells<true, true>(drawn, limits);
    expect_a_run_to_draw_as_its_cells<true, false>(drawn, limits);
    expect_a_run_to_draw_as_its_cells<false, true>(drawn, limits);
    expect_a_run_to_draw_as_its_cells<false, false>(drawn, limits);
}

// A rock comes out when its chance is at least the fraction drawn; the draw alone, set against a limit, decides the
// same.
TEST(scanline_random, the_largest_draw_within_a_chance_splits_the_draws_as_the_fractions_do) {
    std::vector<float> chances{0.0f, -0.0f, -1e-30f, -0.5f, 1.0f, 1.5f, 1e30f, std::nanf(""), 0.25f, 0.1f, 1 / 3.0f};
    for (const int draw : {0, 1, 2, 8191, 16383, 16384, 32766, 32767}) {
        const float exact = scanline_random::fraction_of(draw);
        chances.insert(chances.end(), {exact, std::nextafter(exact, 0.0f), std::nextafter(exact, 2.0f)});
    }
    for (int step = 0; step <= 1000; ++step) chances.push_back(static_cast<float>(step) * 0.001f);
    for (const float chance : chances) {
        const int limit = scanline_random::largest_draw_within(chance);
        for (int draw = 0; draw <= scanline_random::largest; ++draw) {
            ASSERT_EQ(draw <= limit, chance >= scanline_random::fraction_of(draw)) << chance << " " << draw;
        }
    }
}

TEST_F(scanline, lights_each_pixel_by_the_angle_to_the_light_and_fogs_it_by_distance) {
    scene_a();
    render();
    EXPECT_NEAR(level_at(200, 200), 255, 1);
    EXPECT_EQ(pane().scene_dib().color_at(200, 200), pane().surface().window_image().color_at(200, 200));

    // At 100 from the light's foot the light comes in at 45 degrees: 255 x 0.7071.
    const std::optional<int_point> slanted = pixel_at_distance(100);
    ASSERT_TRUE(slanted);
    EXPECT_NEAR(level_at(slanted->x, slanted->y), 180, 1);

    // Black fog at twice the eye's height takes half of the light.
    pane().aspects.objects.shown.fog = true;
    pane().aspects.objects.fog.c.set(0, 0, 0);
    pane().aspects.objects.fog.dist = 400;
    render();
    EXPECT_NEAR(level_at(200, 200), 128, 1);
}

// From (L, L, 0), however far, the light comes in at 45 degrees everywhere: 255 x 0.7071, when rendered and relit.
TEST_F(scanline, a_light_however_far_shines_from_its_direction) {
    scene_a();
    for (const float far : {1e20f, 1e30f}) {
        pane().set_light_position({far, far, 0});
        render();
        EXPECT_EQ(level_at(200, 200), 180) << far;
        EXPECT_EQ(level_at(20, 380), 180) << far;
        pane().set_light_position({0, far, 0});
        relight_scanline(pane());
        EXPECT_EQ(level_at(20, 380), 255) << far;
    }
}

TEST_F(scanline, colorize_lights_the_cache_again_without_rendering) {
    scene_a();
    render();
    const std::vector<std::uint8_t> rendered = picture_bytes();
    ASSERT_TRUE(scanline_cache_matches_pane(pane()));
    relight_scanline(pane());
    EXPECT_EQ(picture_bytes(), rendered);

    // With the light moved over to one side, the middle takes it at 45 degrees.
    pane().set_light_position({100, 100, 0});
    relight_scanline(pane());
    EXPECT_NEAR(level_at(200, 200), 180, 1);
    EXPECT_TRUE(pane().scene_dib().is_clean());

    // A camera move empties the cache, and Colorize has nothing to work on.
    pane().camera_changed();
    EXPECT_FALSE(scanline_cache_matches_pane(pane()));
}

// From under the water the water plane is drawn as from above, never culled, and lit by where the light is, while the
// ground, seen from below, faces away: straight up, the middle pixel is the water's own colour under a light high above
// it and black under one below it, where the cache still keeps that colour unlit for Colorize to show.
TEST_F(scanline, water_seen_from_below_is_drawn_and_cached_unlit) {
    set_terrain(heightfield(65, 65));
    view->lights_linked = false;
    pane().aspects.objects.shown.water = true;
    pane().aspects.objects.shown.fog = false;
    pane().aspects.objects.hf.wcull = true;
    pane().aspects.objects.water.c = {0.2f, 0.4f, 0.6f};
    document.set_water_level(200);
    const packed_color water = pack_scanline_color(pane().aspects.objects.water.c);
    for (const float height : {199.0f, 100.0f, -100.0f}) {
        view->camera.position = {0, height, 0};
        view->camera.orientation = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
        view->camera.fov = 60;
        pane().set_light_position({0, 1000, 0});
        render();
        EXPECT_EQ(pane().scene_dib().color_at(200, 200), water) << height;

        pane().set_light_position({0, 150, 0});
        render();
        EXPECT_EQ(pane().scene_dib().color_at(200, 200), (packed_color{0, 0, 0})) << height;
        const std::optional<scanline_sample> sample = pane().scanline_cache().fetch(200, 200);
        ASSERT_TRUE(sample) << height;
        EXPECT_EQ(sample->point.y, 200) << height;
        EXPECT_EQ(sample->normal, FVector::unit_y()) << height;
        pane().set_light_position({0, 1000, 0});
        relight_scanline(pane());
        EXPECT_EQ(pane().scene_dib().color_at(200, 200), water) << height;
    }
}

// The cache keeps each pixel's unlit colour in bytes and its normal in 16-bit fractions, so Colorize without changes
// gives the picture again to within one level, also for water with waves and shore blending, under fog.
TEST_F(scanline, colorize_without_changes_gives_water_with_waves_and_shores_again) {
    heightfield terrain;
    test::set_posts(terrain, 67, 53, [](int column, int row) {
        return static_cast<float>(40 + 15 * std::sin(column / 9.0) * std::cos(row / 7.0));
    });
    set_terrain(terrain);
    pane().aspects.objects.shown.water = true;
    pane().aspects.objects.shown.fog = true;
    pane().aspects.objects.fog.dist = 300;
    document.set_water_level(40);
    view->camera.position = {5, 80, -60};
    view->camera.look_at({0, 20, 0});
    settings.water_waves = true;
    settings.shore_depth = 2;
    render();
    const std::vector<std::uint8_t> rendered = picture_bytes();
    int water = 0;
    const scanline_cache& cache = pane().scanline_cache();
    for (int y = 0; y < cache.height(); ++y) {
        for (int x = 0; x < cache.width(); ++x) {
            const auto sample = cache.fetch(x, y);
            water += sample && sample->point.y == 40;
        }
    }
    EXPECT_GT(water, 20000);
    relight_scanline(pane());
    const std::vector<std::uint8_t> relit = picture_bytes();
    ASSERT_EQ(relit.size(), rendered.size());
    int apart = 0;
    for (std::size_t i = 0; i < relit.size(); ++i) apart += std::abs(relit[i] - rendered[i]) > 1;
    EXPECT_EQ(apart, 0);
}

// The background picture lies at the top left corner, unscaled: cut at the pane's right edge, with the background
// colour below it, and with antialias each of its pixels covering the four render pixels of its pane pixel. Colorize
// shows it again where nothing was drawn.
TEST_F(scanline, a_background_picture_lies_unscaled_at_the_top_left_of_the_pane) {
    set_terrain(heightfield(65, 65));
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    pane().aspects.objects.background.sky = {0.2f, 0.4f, 0.6f};
    // Straight up from above the ground, only the background is seen.
    view->camera.position = {0, 100, 0};
    view->camera.orientation = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};

    // A Targa file wider than the pane and only three rows high, from its top row down.
    constexpr int width = 450;
    constexpr int height = 3;
    const auto color = [](int x, int y) {
        return packed_color{static_cast<std::uint8_t>(x % 251), static_cast<std::uint8_t>(40 * y + 1),
                            static_cast<std::uint8_t>(x / 251 * 200)};
    };
    std::string targa("\0\0\2\0\0\0\0\0\0\0\0\0", 12);
    targa += {static_cast<char>(width % 256), static_cast<char>(width / 256), height, 0, 24, 0x20};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const packed_color pixel = color(x, y);
            targa += {static_cast<char>(pixel.blue), static_cast<char>(pixel.green), static_cast<char>(pixel.red)};
        }
    }
    const test::scratch_folder folder;
    settings.background = true;
    settings.background_image = image_input_ref(folder.write("strip.tga", targa));

    const packed_color sky = pack_scanline_color(pane().aspects.objects.background.sky);
    for (const bool antialias : {false, true}) {
        settings.antialias = antialias;
        render();
        const dib& picture = pane().scene_dib();
        ASSERT_EQ(picture.size(), (int_size{400, 400}));
        int wrong = 0;
        for (int y = 0; y < height + 2; ++y) {
            for (int x = 0; x < picture.width(); ++x)
                wrong += picture.color_at(x, y) != (y < height ? color(x, y) : sky);
        }
        EXPECT_EQ(wrong, 0) << antialias;
        EXPECT_EQ(picture.color_at(399, 399), sky) << antialias;
        const std::vector<std::uint8_t> rendered = picture_bytes();
        relight_scanline(pane());
        EXPECT_EQ(picture_bytes(), rendered) << antialias;
    }
}

TEST_F(scanline, deferred_geometry_is_coloured_in_the_cache_and_shown_by_colorize) {
    scene_a();
    render();
    const std::vector<std::uint8_t> lit = picture_bytes();

    settings.defer_lighting = true;
    settings.cache_lighting = false;
    render();
    EXPECT_EQ(level_at(200, 200), 0);
    relight_scanline(pane());
    EXPECT_EQ(picture_bytes(), lit);
}

TEST_F(scanline, the_same_scene_renders_the_same_way_with_bumps_rocks_and_waves) {
    heightfield terrain;
    test::set_posts(terrain, 65, 65, [](int column, int row) {
        return static_cast<float>(40 + 10 * std::sin(column / 7.0) * std::cos(row / 5.0));
    });
    set_terrain(terrain);
    pane().aspects.objects.shown.water = true;
    document.set_water_level(40);
    view->camera.position = {0, 60, -60};
    view->camera.look_at({0, 20, 0});
    settings.bumpy_terrain = settings.rocks = settings.water_waves = true;

    render();
    const std::vector<std::uint8_t> first = picture_bytes();
    settings.bumpy_terrain = settings.rocks = settings.water_waves = false;
    render();
    EXPECT_NE(picture_bytes(), first);
    settings.bumpy_terrain = settings.rocks = settings.water_waves = true;
    render();
    EXPECT_EQ(picture_bytes(), first);
}

TEST_F(scanline, the_rock_mask_weighs_the_chance_of_a_rock_in_each_cell) {
    heightfield terrain;
    test::set_posts(terrain, 9, 9, [](int column, int row) { return static_cast<float>((column + row) % 3); });
    set_terrain(terrain);
    view->camera.position = {0, 40, -40};
    view->camera.look_at({0, 0, 0});
    render();
    const std::vector<std::uint8_t> bare = picture_bytes();

    settings.rocks = true;
    settings.rock_strength = 100;
    settings.level_of_detail = 10;
    render();
    const std::vector<std::uint8_t> rocky = picture_bytes();
    EXPECT_NE(rocky, bare);

    // Nothing is selected, so a mask that follows the selection weighs 0 everywhere, and 1 inverted.
    settings.rock_mask.in_use = settings.rock_mask.follows_selection = true;
    render();
    EXPECT_EQ(picture_bytes(), bare);
    settings.rock_mask.inverted = true;
    render();
    EXPECT_EQ(picture_bytes(), rocky);
}

TEST_F(scanline, waves_leave_out_water_under_land_that_rises_a_unit_above_it) {
    heightfield terrain;
    test::set_posts(terrain, 11, 11, [](int column, int) { return column < 5 ? 1.5f : 0.5f; });
    set_terrain(terrain);
    pane().aspects.objects.shown.water = true;
    look_down_from({0, 40, 0});
    settings.use_opengl = true;

    // Two triangles a cell of the land, and as many of the water, which is never culled.
    EXPECT_EQ(render().statistics, "Number of polygons: 400");
    // The 50 cells with a corner in columns 0 to 4 rise 1.5 above the water.
    settings.water_waves = true;
    EXPECT_EQ(render().statistics, "Number of polygons: 300");
}

// The texture is looked up by grid position wherever a colour comes from, plain cells, micro-grids and deferred ones.
TEST_F(scanline, a_draped_texture_lies_in_the_same_place_with_bumps_and_deferred_colours) {
    scene_a(65);
    look_down_from({0, 60, 0});
    // A Targa file of two pixels, red on the left and blue on the right.
    const std::string targa("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\x18\x20\0\0\xff\xff\0\0", 24);
    const test::scratch_folder folder;
    view->hf_vis.texture.load(image_input_ref(folder.write("halves.tga", targa)));
    ASSERT_TRUE(view->hf_vis.texture.image());
    pane().aspects.objects.hf.tx = true;

    const auto expect_halves = [&](const char* how) {
        const packed_color left = pane().scene_dib().color_at(100, 200);
        const packed_color right = pane().scene_dib().color_at(300, 200);
        EXPECT_GT(left.red, 100) << how;
        EXPECT_EQ(left.blue, 0) << how;
        EXPECT_GT(right.blue, 100) << how;
        EXPECT_EQ(right.red, 0) << how;
    };
    render();
    expect_halves("plain");
    settings.bumpy_terrain = true;
    settings.bump_strength = 1;
    render();
    expect_halves("bumpy");
    settings.defer_lighting = true;
    render();
    relight_scanline(pane());
    expect_halves("deferred");
}

// On a vertical cylinder the columns go round from the negative x axis through the positive z axis: those of the left
// half of the grid, under the red half of the texture, lie where z > 0, and those of the blue half where z < 0.
TEST_F(scanline, deferred_colours_on_a_curved_shape_come_from_the_grid_position_of_each_point) {
    scene_a(65);
    pane().set_base_shape(make_hf_uv_map(uv_map_kind::cylinder));
    view->camera.position = {200, 0, 0};
    view->camera.look_at({0, 0, 0});
    const std::string targa("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\x18\x20\0\0\xff\xff\0\0", 24);
    const test::scratch_folder folder;
    view->hf_vis.texture.load(image_input_ref(folder.write("halves.tga", targa)));
    ASSERT_TRUE(view->hf_vis.texture.image());
    pane().aspects.objects.hf.tx = true;
    settings.defer_lighting = true;
    render();

    int red = 0;
    int blue = 0;
    const scanline_cache& cache = pane().scanline_cache();
    for (int y = 0; y < cache.height(); ++y) {
        for (int x = 0; x < cache.width(); ++x) {
            const auto sample = cache.fetch(x, y);
            // Two columns or more from where the halves meet.
            if (!sample || std::abs(sample->point.z) < 10) continue;
            const _RGBcolor expected = sample->point.z > 0 ? _RGBcolor{1, 0, 0} : _RGBcolor{0, 0, 1};
            ASSERT_EQ(sample->color, expected) << x << ", " << y << ": " << sample->point.x << ", " << sample->point.z;
            ++(sample->point.z > 0 ? red : blue);
        }
    }
    EXPECT_GT(red, 5000);
    EXPECT_GT(blue, 5000);
}

// The pixels along a curved shape's edges and seams lie on its first or last column or row, where finding the grid
// position may come out a little beyond the grid: the triangles are flat, and more so where elevations change fast, as
// here near a cone's apex. On the white ground every one of them is still coloured.
TEST_F(scanline, deferred_colours_reach_the_edges_and_seams_of_every_curved_shape) {
    const struct {
        uv_map_kind kind;
        float arc;
    } shapes[] = {
        {uv_map_kind::sphere, two_pi},     {uv_map_kind::sphere, half_pi}, {uv_map_kind::cone, two_pi},
        {uv_map_kind::horz_cone, half_pi}, {uv_map_kind::disc, half_pi},
    };
    for (const auto& [kind, arc] : shapes) {
        scene_a(65);
        heightfield terrain;
        test::set_posts(terrain, 65, 65, [](int column, int row) { return ((column * 7 + row * 13) % 11) * 2.0f; });
        set_terrain(std::move(terrain));
        auto shape = make_hf_uv_map(kind);
        static_cast<curved_hf_uv_map&>(*shape).arc = arc;
        pane().set_base_shape(std::move(shape));
        SCOPED_TRACE(testing::Message() << pane().base_shape().display_name() << ", arc " << arc);
        view->camera.position = {90, 120, 110};
        view->camera.look_at({0, 0, 0});
        settings.defer_lighting = true;
        render();

        int drawn = 0;
        const scanline_cache& cache = pane().scanline_cache();
        for (int y = 0; y < cache.height(); ++y) {
            for (int x = 0; x < cache.width(); ++x) {
                const auto sample = cache.fetch(x, y);
                if (!sample) continue;
                ++drawn;
                ASSERT_EQ(sample->color, white) << x << ", " << y;
            }
        }
        EXPECT_GT(drawn, 300);
    }
}

// A lathe whose profile runs out along a top and turns down a wall, its elevations rising along the rows from white to
// black: the cells over the corner stand raised above it, and their deferred colours are those that the plain
// rendering blends from the posts, as everywhere else.
TEST_F(scanline, deferred_colours_over_a_corner_of_the_lathe_follow_the_rows_drawn) {
    scene_a(65);
    heightfield terrain;
    test::set_posts(terrain, 65, 41, [](int, int row) { return 1.0f + static_cast<float>(row) * 0.1f; });
    set_terrain(std::move(terrain));
    view->hf_vis.colormap.set_two_color_ramp(white, {0, 0, 0});
    const test::scratch_folder folder;
    auto lathe = std::make_unique<lathe_hf_uv_map>();
    lathe->load_profile(folder.write("step.ai", "%!PS-Adobe-3.0\n%%EndSetup\n0 0 m\n20.5 0 L\n20.5 -19.5 L\nS\n"));
    pane().set_base_shape(std::move(lathe));
    view->camera.position = {45, 25, -30};
    view->camera.look_at({15, -2, 0});
    render();
    const std::vector<std::uint8_t> plain = picture_bytes();

    settings.defer_lighting = true;
    render();
    relight_scanline(pane());
    const std::vector<std::uint8_t> deferred = picture_bytes();
    ASSERT_EQ(deferred.size(), plain.size());
    int drawn = 0;
    int apart = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] != 0) ++drawn;
        // A band of the colour map is 1/255 of the range here.
        if (std::abs(plain[i] - deferred[i]) > 3) ++apart;
    }
    EXPECT_GT(drawn, 50000);
    EXPECT_EQ(apart, 0);
}

// What a plug-in would find through transform_point when the pane first paints while the rendering runs.
class uv_map_watch : public QObject {
public:
    explicit uv_map_watch(QWidget& painted) { painted.installEventFilter(this); }

    int paints = 0;
    const hf_uv_map* published = nullptr;
    MSF_ERRCODE answer = MSF_FAILED;
    MSF_VEC3 mapped{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && paints++ == 0) {
            published = host().uv_map;
            const MSF_VEC3 post{4, 10, 2};
            answer = entries::transform_point(0, &post, &mapped);  // the entry of the host's table
        }
        return QObject::eventFilter(watched, event);
    }
};

// On 65 x 33 posts the pane's flat map takes grid (u, e, v) to scene (u - 32, e, v - 16). The map is the pane's while
// the rendering runs, and nobody's once it has ended.
TEST_F(scanline, plugins_map_points_with_the_panes_uv_map_only_while_a_rendering_runs) {
    scene_a();
    set_terrain(heightfield(65, 33));
    uv_map_watch watch(pane().surface());
    render();
    ASSERT_GT(watch.paints, 0);
    EXPECT_EQ(watch.published, &pane().base_shape());
    EXPECT_EQ(watch.answer, MSF_OK);
    EXPECT_EQ(watch.mapped.x, -28);
    EXPECT_EQ(watch.mapped.y, 10);
    EXPECT_EQ(watch.mapped.z, -14);
    EXPECT_EQ(host().uv_map, nullptr);
}

// Near, each cell of 33 x 33 posts covers some 8 x 8 pixels: 2,048 triangles. Far, all of 3 x 3 posts fall into one
// pixel, and every post lies 6,000 from the eye in floats: of the eight micropolygons only the first is nearer than
// what lies before it.
TEST_F(scanline, the_statistics_count_the_triangles_and_the_micropolygons_drawn) {
    view->panes().resize_scene_to({401, 401});
    QTest::qWait(250);
    ASSERT_EQ(pane().picture_size(), (int_size{401, 401}));
    scene_a(33);
    look_down_from({0, 40, 0});
    EXPECT_EQ(render().statistics, "2.05 kilotriangles drawn.\nNo micropolygons generated.");

    scene_a(3);
    look_down_from({0, 6000, 0});
    EXPECT_EQ(render().statistics,
              "0 kilotriangles drawn.\n0.01 kilomicropolygons generated.\n12.5% micropolygons accepted.");
}

// Also with the dialog's first settings, whose bumps make micro-grids of the cells beside the eye.
TEST_F(scanline, no_triangle_behind_the_eye_reaches_the_picture) {
    scene_a(1025);
    view->camera.position = {0, 1, 0};
    view->camera.orientation = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const packed_color sky = pane().aspects.objects.background.sky.to_colorref();
    for (const bool bumps : {false, true}) {
        settings.bumpy_terrain = bumps;
        render();
        for (int y = 0; y < 190; ++y) {
            for (int x = 0; x < 400; ++x) {
                ASSERT_EQ(pane().scene_dib().color_at(x, y), sky) << x << ", " << y << (bumps ? ", bumpy" : "");
            }
        }
        EXPECT_NE(pane().scene_dib().color_at(200, 399), sky) << bumps;
    }
}

}  // namespace

// A wall is lit by the angle between its surface and the light, with no ambient light: the side facing away is black,
// and with bumps each small facet of a steep cell takes its own face normal, nearly level for a wall, so that a light
// high overhead leaves it dark where the smoothed corner normals of the plain cell lean towards the sky.
TEST_F(scanline, steep_walls_take_the_light_by_their_own_slope) {
    heightfield terrain;
    test::set_posts(terrain, 33, 33, [](int column, int row) {
        return column >= 12 && column <= 20 && row >= 12 && row <= 20 ? 10.0f : 0.0f;
    });
    set_terrain(terrain);
    view->hf_vis.colormap.set_two_color_ramp(white, white);
    view->lights_linked = false;
    pane().aspects.general.solid.lighting = lighting_level::quick;
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    view->camera.position = {0, 40, -40};
    view->camera.look_at({0, 0, 0});
    settings.bump_strength = 1;

    // The wall seen by the camera drops 10 over the cell from row 20 to row 21: its face normal is (0, 1, 10) / |..|.
    const FVector facet = FVector{0, 1, 10} / std::sqrt(101.0f);
    struct wall_light {
        double level = 0;
        double by_facet = 0;  // 255 x clamped N.L with the facet's normal
    };
    const auto light_on_wall = [&](bool bumps, const FVector& light) {
        settings.bumpy_terrain = bumps;
        pane().set_light_position(light);
        render();
        const FVector scene_light{light.x, light.y, -light.z};
        const scanline_cache& cache = pane().scanline_cache();
        wall_light sum;
        int count = 0;
        for (int y = 0; y < cache.height(); ++y) {
            for (int x = 0; x < cache.width(); ++x) {
                const auto sample = cache.fetch(x, y);
                if (!sample || sample->point.y < 1 || sample->point.y > 9) continue;
                if (sample->point.z < 4 || std::abs(sample->point.x) > 3.5f) continue;
                const FVector to_light = (scene_light - sample->point).normalized();
                sum.level += level_at(x, y);
                sum.by_facet += 255 * std::max(0.0f, dot(facet, to_light));
                ++count;
            }
        }
        EXPECT_GT(count, 1000);
        return wall_light{sum.level / count, sum.by_facet / count};
    };

    const struct {
        FVector light;
        double plain_at_least, plain_at_most;
    } lights[]{
        {{0, 20, -100}, 150, 255},  // in front of the wall
        {{0, 20, 100}, 0, 1},       // behind the block
        {{0, 100, 0}, 150, 255},    // high over the middle
        {{100, 20, 0}, 5, 40},      // off to one side, grazing the wall
    };
    for (const auto& c : lights) {
        SCOPED_TRACE(testing::Message() << "light at " << c.light.x << ", " << c.light.y << ", " << c.light.z);
        const wall_light plain = light_on_wall(false, c.light);
        EXPECT_GE(plain.level, c.plain_at_least);
        EXPECT_LE(plain.level, c.plain_at_most);
        const wall_light bumpy = light_on_wall(true, c.light);
        EXPECT_NEAR(bumpy.level, bumpy.by_facet, 3);
    }
    // Under the light overhead the facets take only about a tenth of it.
    EXPECT_LT(light_on_wall(true, {0, 100, 0}).level, 30);
}
