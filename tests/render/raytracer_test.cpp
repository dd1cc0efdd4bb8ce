// The raytracer on a flat grid seen straight from above, whose colours follow from the light by hand, and on rough
// ground, which must look the same on any number of threads.
#include "render/raytracer/raytracer.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>

#include "flat_scene.h"
#include "foundation/drawing/dib.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/normals.h"
#include "support/grids.h"
#include "support/view_fixture.h"
#include "views/scene/scene_pane.h"

namespace mesaform {
namespace {

using quorin::FVector;

using raytracing = flat_scene;

TEST_F(raytracing, the_light_falls_off_away_from_its_foot) {
    // The raytracer lights the ground itself at every level of the pane's lighting but none.
    for (const lighting_level level :
         {lighting_level::quick, lighting_level::good, lighting_level::better, lighting_level::best}) {
        pane().aspects.general.solid.lighting = level;
        raytrace();
        EXPECT_EQ(grey_at(200, 200), 255);
        EXPECT_EQ(grey_at(300, 200), 218) << static_cast<int>(level);  // (1 + cos 45°) / 2
        EXPECT_EQ(grey_at(200, 100), 218);
        EXPECT_EQ(grey_at(0, 0), 170);  // (1 + 1/3) / 2
    }
    pane().aspects.general.solid.lighting = lighting_level::none;
    raytrace();
    EXPECT_EQ(grey_at(300, 200), 255);
    pane().aspects.general.solid.lighting = lighting_level::quick;

    settings().gamma = 2;
    raytrace();
    EXPECT_EQ(grey_at(300, 200), 236);
    EXPECT_EQ(grey_at(0, 0), 208);
}

// However far the light, only its direction counts: from (L, L, 0) it comes in at 45 degrees everywhere.
TEST_F(raytracing, a_light_however_far_shines_from_its_direction) {
    for (const float far : {1e20f, 1e30f}) {
        pane().set_light_position({far, far, 0});
        raytrace();
        for (const auto& [x, y] : {std::pair{200, 200}, {0, 0}, {399, 399}}) EXPECT_EQ(grey_at(x, y), 218) << far;
        pane().set_light_position({0, far, 0});
        raytrace();
        EXPECT_EQ(grey_at(0, 0), 255) << far;
    }
}

TEST_F(raytracing, fog_takes_the_distance_along_each_ray) {
    pane().aspects.objects.shown.fog = true;
    pane().aspects.objects.fog.dist = 100;
    pane().aspects.objects.fog.c = quorin::CRGBColor(0, 0, 0);
    pane().aspects.objects.fog.match_background = false;
    raytrace();
    EXPECT_EQ(grey_at(200, 200), 128);
    EXPECT_EQ(grey_at(300, 200), 109);
    EXPECT_EQ(grey_at(0, 0), 85);

    // Without a reach, fog hides every hit.
    pane().aspects.objects.fog.dist = 0;
    raytrace();
    EXPECT_EQ(grey_at(200, 200), 0);
}

TEST_F(raytracing, colorize_shades_the_hitmap_as_a_new_raytrace_would) {
    raytrace();
    settings().gamma = 2;
    look_down_from(80);  // the hitmap keeps what the rays met before
    const quorin::dib colorized = raytrace(true);
    look_down_from(50);
    const quorin::dib traced = raytrace();
    EXPECT_TRUE(std::equal(colorized.bits(), colorized.bits() + colorized.stride() * side, traced.bits()));
    EXPECT_EQ(grey_at(300, 200), 236);
}

TEST_F(raytracing, tone_mapping_spreads_its_span_over_the_bytes) {
    settings().tone_low_percent = 75;  // reversed ends are swapped
    settings().tone_high_percent = 25;
    pane().aspects.objects.background.sky = quorin::CRGBColor(0.2f, 0.5f, 0.9f);
    look_down_from(-50);  // below the ground, facing away from it
    raytrace();
    EXPECT_THAT(at(10, 10), testing::ElementsAre(0, 128, 255));

    // In floats 0.21 / 0.7 is just below 0.3, and 255 times that just below 76.5; times the float nearest 1 / 0.7 it
    // would be just above.
    settings().tone_low_percent = 0;
    settings().tone_high_percent = 70;
    pane().aspects.objects.background.sky = quorin::CRGBColor(0.21f, 0.5f, 0.9f);
    raytrace();
    EXPECT_THAT(at(10, 10), testing::ElementsAre(76, 182, 255));
}

// Bytes worked out by hand: trunc(255 x ((c - low) / (high - low)) ^ (1 / gamma) + 0.5), with the fraction clamped to
// [0, 1] and NaN taken as 0. The whole range, reversed ends and other ranges, with and without a gamma.
TEST(color_mapping_to_bytes, follows_the_tone_map_and_the_gamma_for_any_colour) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct mapping_case {
        float low_percent;
        float high_percent;
        float gamma;
        float color;
        int byte;
    };
    const mapping_case cases[] = {
        {0, 100, 1, 0.5f, 128},   {0, 100, 1, 1, 255},      {0, 100, 1, 1.5f, 255}, {0, 100, 1, -0.5f, 0},
        {0, 100, 1, 0.2f, 51},    {0, 100, 1, 0.001f, 0},   {0, 100, 1, 0.003f, 1}, {0, 100, 1, nan, 0},
        {0, 100, 1, inf, 255},    {0, 100, 1, -inf, 0},     {0, 100, 1, -0.0f, 0},  {100, 0, 1, 0.5f, 128},
        {0, 100, 2, 0.25f, 128},  {0, 100, 2, 0.5f, 180},   {0, 100, 2, 2, 255},    {0, 100, 2, -1, 0},
        {0, 100, 2, nan, 0},      {0, 100, 0.5f, 0.5f, 64}, {25, 75, 1, 0.5f, 128}, {25, 75, 1, 0.625f, 191},
        {25, 75, 1, 0.25f, 0},    {25, 75, 1, 0.1f, 0},     {25, 75, 1, 0.9f, 255}, {25, 75, 1, nan, 0},
        {75, 25, 1, 0.625f, 191}, {0, 50, 2, 0.125f, 128},  {0, 50, 2, 0.5f, 255},  {0, 50, 2, inf, 255},
        {50, 100, 1, 0.75f, 128}, {50, 100, 1, 1.25f, 255}, {50, 100, 1, -inf, 0},  {0, 100, 1, 254.6f / 255, 255},
    };
    for (const mapping_case& c : cases) {
        raytracer_settings settings;
        settings.tone_low_percent = c.low_percent;
        settings.tone_high_percent = c.high_percent;
        settings.gamma = c.gamma;
        const color_mapping mapping(settings);
        std::array<std::uint8_t, 3> pixel{};
        mapping.to_bgr({c.color, c.color, c.color}, pixel.data());
        EXPECT_THAT(pixel, testing::Each(c.byte))
            << c.low_percent << " to " << c.high_percent << ", gamma " << c.gamma << ", colour " << c.color;
    }
}

// A shader that does what the test asks of it, under one name.
class test_shader : public running_shader {
public:
    explicit test_shader(std::function<void(shading_sample&)> work) : work_(std::move(work)) {}
    const shader_requests& requests() const override { return requests_; }
    void shade(shading_sample& sample) override { work_(sample); }

private:
    shader_requests requests_;
    std::function<void(shading_sample&)> work_;
};

class test_shader_runner : public shader_runner {
public:
    explicit test_shader_runner(
        shader_kind kind = shader_kind::colorizer, std::function<void(shading_sample&)> work =
                                                       [](shading_sample& sample) {
                                                           sample.color = {1, 0, 0};
                                                       })
        : kind_(kind), work_(std::move(work)) {
        set_shader_runner(this);
        set_shader_lookup(
            [](std::string_view name) { return name == "Red 1.0" ? std::optional(shader_settings()) : std::nullopt; });
    }
    ~test_shader_runner() override { set_shader_runner(nullptr); }
    test_shader_runner(const test_shader_runner&) = delete;
    test_shader_runner& operator=(const test_shader_runner&) = delete;

    std::vector<shader_choice> shaders() const override { return {{"Red 1.0", kind_}}; }
    void edit_settings(const std::string&, shader_settings&) override {}

    std::unique_ptr<running_shader> start(shader_kind kind, shader_slot, const shader_attachment& attached) override {
        if (kind != kind_ || attached.name != "Red 1.0") return nullptr;
        ++started;
        return std::make_unique<test_shader>(work_);
    }

    int started = 0;

private:
    shader_kind kind_;
    std::function<void(shading_sample&)> work_;
};

TEST_F(raytracing, a_render_mask_weighs_a_colorizer_by_the_selection) {
    test_shader_runner runner;
    settings().shaders.assign(shader_kind::colorizer, shader_slot::heightfield, {"Red 1.0", {}});
    rendermask& mask = settings().mask(rendermask_use::hf_coloring);
    mask.in_use = true;
    mask.follows_selection = true;

    hf_selection& selection = document.selection;
    selection.reset_to_heightfield();
    selection.fill_value(32768);
    selection.update_selection();
    raytrace();
    EXPECT_THAT(at(200, 200), testing::ElementsAre(255, 127, 127));
    mask.inverted = true;
    raytrace();
    EXPECT_THAT(at(200, 200), testing::ElementsAre(255, 128, 128));
    mask.inverted = false;
    selection.fill_value(65535);
    selection.update_selection();
    raytrace();
    EXPECT_THAT(at(200, 200), testing::ElementsAre(255, 0, 0));
    EXPECT_GT(runner.started, 0);
}

// The sky is there only for a shader to colour; the camera sits inside the sphere and looks up at its dome.
TEST_F(raytracing, a_colorized_sky_is_met_above_the_camera) {
    test_shader_runner runner;
    look_down_from(20);
    view->camera.orientation = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};  // straight up
    pane().aspects.objects.background.sky = quorin::CRGBColor(0, 0, 1);
    raytrace();
    EXPECT_THAT(at(200, 200), testing::ElementsAre(0, 0, 255));  // no sky without a shader

    settings().shaders.assign(shader_kind::colorizer, shader_slot::sky, {"Red 1.0", {}});
    settings().sky_angle = 90;  // tilts the plane from above the camera to before it
    for (const sky_shape shape : {sky_shape::sphere, sky_shape::plane}) {
        settings().sky = shape;
        raytrace();
        EXPECT_THAT(at(200, 200), testing::ElementsAre(255, 0, 0)) << static_cast<int>(shape);
        EXPECT_TRUE(hitmap.kind_is(200, 200, 1));
    }
}

TEST_F(raytracing, the_field_of_view_is_matched_to_the_scene_panes_picture) {
    settings().projection = ray_projection::perspective;
    view->camera.fov = 60;
    raytrace_job matched = job(1024, 768);
    matched.calibrate = true;
    EXPECT_NEAR(raytracer(matched).field_of_view(), 57.8, 0.05);
}

TEST_F(raytracing, threads_give_the_same_bytes_as_one) {
    quorin::heightfield rough;
    test::set_posts(rough, 300, 300, [](int column, int row) { return test::rough(column, row) * 0.5f; });
    set_terrain(rough);
    settings().projection = ray_projection::perspective;
    view->camera.position = FVector{-200, 120, 180};
    view->camera.look_at({0, 20, 0});
    for (const int samples : {1, 3}) {
        settings().samples_per_side = samples;
        quorin::dib alone;
        {
            const quorin::forced_strip_count one(1);
            alone = raytrace();
        }
        const quorin::forced_strip_count many(7);
        const quorin::dib& shared = raytrace();
        EXPECT_TRUE(std::equal(alone.bits(), alone.bits() + alone.stride() * side, shared.bits())) << samples;
        EXPECT_TRUE(hitmap.matches(side, side));
    }
}

// Without a sky the background has one colour, and a background pixel averages only the sub-samples that met the
// background: along every silhouette it keeps exactly that colour, whichever side its neighbours lie on.
TEST_F(raytracing, supersampled_silhouettes_have_no_fringes_on_the_background) {
    quorin::heightfield rough;
    test::set_posts(rough, 300, 300, [](int column, int row) { return test::rough(column, row) * 0.5f; });
    set_terrain(rough);
    settings().projection = ray_projection::perspective;
    view->camera.position = FVector{-200, 120, 180};
    view->camera.look_at({0, 20, 0});
    pane().aspects.objects.background.sky = quorin::CRGBColor(0.2f, 0.5f, 0.9f);
    settings().samples_per_side = 3;
    raytrace();
    // 0.9f lies just below 0.9, on 229.5 after scaling: the average of the sub-samples rounds either way.
    const auto is_background = [](const std::array<int, 3>& color) {
        return color[0] == 51 && color[1] == 128 && (color[2] == 229 || color[2] == 230);
    };
    int beside_terrain = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!hitmap.kind_is(x, y, 0)) continue;
            ASSERT_TRUE(is_background(at(x, y))) << x << ", " << y << ": " << testing::PrintToString(at(x, y));
            if ((x > 0 && hitmap.kind_is(x - 1, y, 2)) || (y > 0 && hitmap.kind_is(x, y - 1, 2))) ++beside_terrain;
        }
    }
    EXPECT_GT(beside_terrain, 50);  // the silhouette runs through the picture
}

// The pane's rows come in bands that grow while they are quick; they are the bytes that a picture gets at once.
TEST_F(raytracing, the_pane_shows_the_bytes_that_a_picture_gets) {
    quorin::heightfield rough;
    test::set_posts(rough, 300, 300, [](int column, int row) { return test::rough(column, row) * 0.5f; });
    set_terrain(rough);
    settings().projection = ray_projection::perspective;
    view->camera.position = FVector{-200, 120, 180};
    view->camera.look_at({0, 20, 0});
    pane().surface().resize(QSize{301, 1100});
    pane().surface().update_window();
    const int width = pane().picture_size().width;
    const int height = pane().picture_size().height;
    ASSERT_GT(height, 4 * 64);
    for (const bool colorize_only : {false, true}) {
        {
            scene_pane::rendered_picture display(pane());
            raytrace_job shown = scene_pane_job(*view, display);
            shown.show_progress = false;
            shown.calibrate = false;
            shown.colorize_only = colorize_only;
            raytracer(shown).raytrace();
        }
        raytrace_job direct = job(width, height);
        raytracer(direct).raytrace();
        const quorin::dib& seen = pane().scene_dib();
        ASSERT_EQ(seen.width(), width);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            differing +=
                std::memcmp(seen.picture_row(y), picture.picture_row(y), static_cast<std::size_t>(width) * 3) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << colorize_only;
    }
}

TEST_F(raytracing, values_that_a_file_could_hold_are_checked_before_anything_is_sized) {
    settings().samples_per_side = 20;
    settings().area_light_grid = 50;
    settings().gamma = 0;
    settings().max_trace_depth = -1;
    settings().shadows = true;
    raytrace();
    EXPECT_EQ(settings().samples_per_side, 1);
    EXPECT_EQ(grey_at(200, 200), 255);
}

TEST_F(raytracing, odd_documents_and_cameras_give_a_picture) {
    settings().projection = ray_projection::perspective;
    const auto render_small = [this] {
        raytrace_job small = job(64, 48);
        raytracer(small).raytrace();
    };
    render_small();  // a flat grid, whose box has no depth
    EXPECT_EQ(at(32, 24)[0], 255);

    quorin::heightfield thin;
    test::set_posts(thin, 1, 300, [](int, int row) { return static_cast<float>(row % 7); });
    set_terrain(thin);
    render_small();
    EXPECT_THAT(at(32, 24), testing::ElementsAre(75, 199, 245));  // the background

    quorin::heightfield hills;
    test::set_posts(hills, 200, 200, test::rough);
    set_terrain(hills);
    look_down_from(20);  // inside the ground
    render_small();

    // A view file may hold a camera that is not a number: its rays meet nothing, and no cell is looked for.
    quorin::heightfield small_hills;
    test::set_posts(small_hills, 100, 100, test::rough);
    set_terrain(small_hills);
    view->camera.position = FVector{0, 150, 0};
    view->camera.look_at({-30, 0, -30});
    view->camera.position.x = std::numeric_limits<float>::quiet_NaN();
    render_small();
    EXPECT_TRUE(hitmap.kind_is(32, 24, 0));
    EXPECT_THAT(at(32, 24), testing::ElementsAre(75, 199, 245));
}

// The box is looked for no farther than 2e10 along a ray, and the background lies at 1e6, before anything farther: a
// camera 1e7 away or more sees the background alone, whichever way it looks from there, and the walk is never entered.
TEST_F(raytracing, a_camera_far_away_sees_only_the_background) {
    quorin::heightfield hills;
    test::set_posts(hills, 300, 300, test::rough);
    set_terrain(hills);
    const auto kinds_seen = [this](float distance, const FVector& way) {
        view->camera.position = way * distance;
        view->camera.look_at({0, 0, 0});
        raytrace_job small = job(64, 48);
        raytracer(small).raytrace();
        std::set<int> kinds;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                for (int kind = 0; kind < 4; ++kind) {
                    if (hitmap.kind_is(x, y, static_cast<std::uint8_t>(kind))) kinds.insert(kind);
                }
            }
        }
        return kinds;
    };
    const FVector ways[] = {{1, 0.0005f, 0}, {0, 1, 0}, {-0.6f, 0.5f, 0.6f}, {0, -1, 0.001f}};
    for (const ray_projection projection : {ray_projection::orthographic, ray_projection::perspective}) {
        settings().projection = projection;
        for (const FVector& way : ways) {
            for (const float distance : {1e7f, 1e20f, 1e30f, 3e38f}) {
                EXPECT_THAT(kinds_seen(distance, way), testing::ElementsAre(0))
                    << static_cast<int>(projection) << ": " << way.x << ", " << way.y << ", " << way.z << " x "
                    << distance;
            }
        }
    }
    // Nearer, the same camera sees the ground.
    settings().projection = ray_projection::orthographic;
    EXPECT_THAT(kinds_seen(1e5f, ways[0]), testing::Contains(2));
}

// Seen from above, the middle pixel of a row sees the water in a trench one post wide, its neighbours the banks on
// either side. It takes their data, and the normal that the hitmap keeps of each of them.
TEST_F(raytracing, a_gap_between_two_pixels_of_ground_is_filled_from_what_the_hitmap_keeps_of_them) {
    quorin::heightfield trench;
    test::set_posts(trench, 513, 513, [](int column, int) {
        return column == 256 ? -1.0f : column < 256 ? 1.0f : 2.5f;
    });
    set_terrain(trench);
    document.set_water_level(0);
    pane().aspects.objects.shown.water = true;
    raytrace();
    constexpr int row = 100;  // of posts 56 + 100
    ASSERT_TRUE(hitmap.kind_is(199, row, 2) && hitmap.kind_is(201, row, 2));
    ASSERT_TRUE(hitmap.kind_is(200, row, 2));  // filled in

    // The banks' normals as their cells keep them, averaged, and kept again.
    raytracer_hitmap kept;
    kept.resize(3, 1);
    const auto scene_normal = [&](int column) {
        const FVector n = quorin::normal_at(document.hf, column, 56 + row);
        return FVector{n.x, n.y, -n.z};
    };
    const auto fetched = [](const raytracer_hitmap& map, int x, int y) {
        float distance = 0;
        FVector position, normal;
        std::uint8_t kind = 0;
        map.fetch(x, y, distance, position, normal, kind);
        return std::array{distance, position.x, position.y, position.z, normal.x, normal.y, normal.z};
    };
    kept.store(0, 0, 0, {}, scene_normal(255), 2);
    kept.store(2, 0, 0, {}, scene_normal(257), 2);
    const auto left = fetched(kept, 0, 0);
    const auto right = fetched(kept, 2, 0);
    kept.store(1, 0, 48.25f, {0, 1.75f, 100},
               FVector{left[4] + right[4], left[5] + right[5], left[6] + right[6]}.normalized(), 2);
    EXPECT_EQ(fetched(hitmap, 200, row), fetched(kept, 1, 0));

    // Two pixels of water side by side stay water; one in the first column takes the data of its one neighbour.
    test::set_posts(trench, 513, 513,
                    [](int column, int) { return column == 56 || column == 256 || column == 257 ? -1.0f : 1.0f; });
    set_terrain(trench);
    raytrace();
    EXPECT_TRUE(hitmap.kind_is(200, row, 3) && hitmap.kind_is(201, row, 3));
    EXPECT_TRUE(hitmap.kind_is(0, row, 2));
    EXPECT_EQ(fetched(hitmap, 0, row), fetched(hitmap, 1, row));
}

// A shore sloping by 0.001 a post across water at 0, which hides the terrain: post 255 lies 0.001 under the water and
// post 257 as far above it. Ground under the water is never met, not even where the ray leaves the box at the water.
TEST_F(raytracing, ground_just_under_water_that_hides_it_is_not_met) {
    quorin::heightfield shore;
    test::set_posts(shore, 513, 513, [](int column, int) { return 0.001f * static_cast<float>(column - 256); });
    set_terrain(shore);
    document.set_water_level(0);
    pane().aspects.objects.shown.water = true;
    pane().aspects.objects.hf.wcull = true;
    settings().projection = ray_projection::perspective;  // rays that slant, as only one goes straight down
    raytrace();
    int water = 0;
    int ground = 0;
    for (int y = 0; y < side; y += 7) {
        for (int x = 0; x < side; ++x) {
            float distance = 0;
            FVector position, normal;
            std::uint8_t kind = 0;
            hitmap.fetch(x, y, distance, position, normal, kind);
            if (kind == 3) ++water;
            if (kind != 2) continue;
            ++ground;
            EXPECT_GE(position.x, -1e-4f) << x << ", " << y;  // where the shore is above the water
        }
    }
    EXPECT_GT(water, 1000);
    EXPECT_GT(ground, 1000);
}

// Gap filling needs a neighbour on either side, or the one there is at an edge; a picture one pixel wide has none.
TEST_F(raytracing, a_picture_one_pixel_wide_keeps_its_sky) {
    settings().projection = ray_projection::perspective;
    view->camera.position = quorin::FVector{0, 1, 250};  // the field narrows to 50° / 40 across its height
    view->camera.look_at({0, 1, 0});
    raytrace_job narrow = job(1, 40);
    raytracer(narrow).raytrace();
    EXPECT_TRUE(hitmap.kind_is(0, 0, 0));
    EXPECT_TRUE(hitmap.kind_is(0, 39, 2));
}

TEST_F(raytracing, shaders_trace_only_through_a_running_raytracer_and_with_a_direction) {
    shading_sample outside;
    EXPECT_EQ(raytracer::trace_sample(outside), 12);

    // The colorizer of the background traces a ray of its own and shows what came back.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct asked {
        FVector origin;
        FVector direction;
        int answer;
        std::array<int, 3> color;
    };
    const asked cases[] = {
        {{0, 50, 0}, {0, -3, 0}, 0, {255, 255, 255}},      // down onto the lit ground, once normalised
        {{0, 50, 0}, {0, -3e38f, 0}, 0, {255, 255, 255}},  // also when its square overflows a float
        {{0, 50, 0}, {0, 0, 0}, 10, {0, 0, 0}},
        {{0, 50, 0}, {nan, -1, 0}, 10, {0, 0, 0}},
        {{nan, 50, 0}, {0, -1, 0}, 10, {0, 0, 0}},
        {{0, std::numeric_limits<float>::infinity(), 0}, {0, -1, 0}, 10, {0, 0, 0}},
    };
    for (const asked& c : cases) {
        int answer = -1;
        const test_shader_runner runner(shader_kind::colorizer, [&](shading_sample& sample) {
            if (sample.pixel.x != 200 || sample.pixel.y != 200) return;
            shading_sample own = sample;
            own.origin = c.origin;
            own.direction = c.direction;
            answer = raytracer::trace_sample(own);
            sample.color = own.color;
        });
        settings().shaders.assign(shader_kind::colorizer, shader_slot::background, {"Red 1.0", {}});
        look_down_from(-50);  // facing away from the ground: every pixel is background
        raytrace();
        EXPECT_EQ(answer, c.answer) << c.direction.x << " " << c.origin.x;
        EXPECT_EQ(at(200, 200), c.color) << c.direction.x << " " << c.origin.x;
    }
}

// A bumpmapper hands back the direction that the normal is turned towards: (0, 1, 0) keeps it.
TEST_F(raytracing, a_bumpmapper_without_a_direction_leaves_the_normal) {
    const struct {
        FVector tilt;
        int grey;
    } cases[] = {
        {{0, 1, 0}, 255}, {{0, 0, 0}, 255},  // no direction: the normal stays up
        {{0, 2, 0}, 255},                    // taken at unit length
        {{0, -1, 0}, 0},                     // half a turn: facing away from the light
        {{1, 1, 0}, 218},                    // (1 + cos 45°) / 2
    };
    for (const auto& c : cases) {
        const test_shader_runner runner(shader_kind::bumpmapper,
                                        [&](shading_sample& sample) { sample.normal = c.tilt; });
        settings().shaders.assign(shader_kind::bumpmapper, shader_slot::heightfield, {"Red 1.0", {}});
        raytrace();
        EXPECT_EQ(grey_at(200, 200), c.grey) << c.tilt.x << ", " << c.tilt.y;
    }
}

}  // namespace
}  // namespace mesaform
