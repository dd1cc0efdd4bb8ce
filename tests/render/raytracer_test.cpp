// The raytracer on a flat grid seen straight from above, whose colours follow from the light by hand, and on rough
// ground, which must look the same on any number of threads.
#include "render/raytracer/raytracer.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>

#include "flat_scene.h"
#include "foundation/drawing/dib.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"
#include "support/grids.h"
#include "support/view_fixture.h"
#include "views/scene/scene_pane.h"

namespace mesaform {
namespace {

using quorin::FVector;

using raytracing = flat_scene;

TEST_F(raytracing, the_light_falls_off_away_from_its_foot) {
    raytrace();
    EXPECT_EQ(grey_at(200, 200), 255);
    EXPECT_EQ(grey_at(300, 200), 218);  // (1 + cos 45°) / 2
    EXPECT_EQ(grey_at(200, 100), 218);
    EXPECT_EQ(grey_at(0, 0), 170);  // (1 + 1/3) / 2

    settings().gamma = 2;
    raytrace();
    EXPECT_EQ(grey_at(300, 200), 236);
    EXPECT_EQ(grey_at(0, 0), 208);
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
}

class colorizing_shader : public running_shader {
public:
    const shader_requests& requests() const override { return requests_; }
    void shade(shading_sample& sample) override { sample.color = {1, 0, 0}; }

private:
    shader_requests requests_;
};

class test_shader_runner : public shader_runner {
public:
    std::vector<shader_choice> shaders() const override { return {{"Red 1.0", shader_kind::colorizer}}; }
    void edit_settings(const std::string&, shader_settings&) override {}

    std::unique_ptr<running_shader> start(shader_kind kind, shader_slot, const shader_attachment& attached) override {
        if (kind != shader_kind::colorizer || attached.name != "Red 1.0") return nullptr;
        ++started;
        return std::make_unique<colorizing_shader>();
    }

    int started = 0;
};

TEST_F(raytracing, a_render_mask_weighs_a_colorizer_by_the_selection) {
    test_shader_runner runner;
    set_shader_runner(&runner);
    set_shader_lookup(
        [](std::string_view name) { return name == "Red 1.0" ? std::optional(shader_settings()) : std::nullopt; });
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
    set_shader_runner(nullptr);
}

// The sky is there only for a shader to colour; the camera sits inside the sphere and looks up at its dome.
TEST_F(raytracing, a_colorized_sky_is_met_above_the_camera) {
    test_shader_runner runner;
    set_shader_runner(&runner);
    set_shader_lookup(
        [](std::string_view name) { return name == "Red 1.0" ? std::optional(shader_settings()) : std::nullopt; });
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
    set_shader_runner(nullptr);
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
    shading_sample sample;
    EXPECT_EQ(raytracer::trace_sample(sample), 12);
}

}  // namespace
}  // namespace mesaform
