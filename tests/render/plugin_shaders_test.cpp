// Shader plug-ins in the raytracer, loaded from the user's shaders folder as a user installs them: the colorizer
// "Red" and the bumpmapper "Tilt" of plainshade.mtf, the samples they see, and their attachments stored with a
// document.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "../pluginhost/module_files.h"
#include "../settings/item_file.h"
#include "flat_scene.h"
#include "plugin_calls.h"
#include "pluginhost/shaders/shader_plugins.h"
#include "render/dialogs/raytrace_dialog.h"
#include "render/raytracer/plugin_shaders.h"
#include "render/raytracer/raytracer_scene.h"
#include "render/raytracer/shader_calls.h"
#include "support/dialog_user.h"
#include "support/grids.h"
#include "support/message_recorder.h"

namespace mesaform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class plugin_shaders : public flat_scene {
protected:
    plugin_shaders() {
        test::install_module("shaders/plainshade.mtf", "shaders");
        load_shader_libraries(nullptr);
        install_plugin_shaders();
        plugin_calls_reset();
    }
    ~plugin_shaders() override {
        remove_plugin_shaders();
        unload_shader_libraries();
    }

    void attach(shader_kind kind, std::string_view name) {
        settings().shaders.assign(kind, shader_slot::heightfield, default_attachment(name));
    }
};

TEST_F(plugin_shaders, a_red_colorizer_turns_exactly_the_terrains_pixels_red) {
    settings().orthographic_width = 1000;  // the terrain and the background around it
    raytrace();
    const quorin::dib plain = picture;
    attach(shader_kind::colorizer, "Red 1.0");
    raytrace();
    int terrain = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint8_t* was = plain.picture_row(y) + 3 * x;
            if (hitmap.kind_is(x, y, 2)) {
                ++terrain;
                ASSERT_THAT(at(x, y), ElementsAre(255, 0, 0)) << x << ", " << y;
            } else {
                ASSERT_THAT(at(x, y), ElementsAre(was[2], was[1], was[0])) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(terrain, 0);
    EXPECT_LT(terrain, side * side);
    // One pass of hits, one of colours: the module is loaded and let go around each.
    EXPECT_EQ(plugin_calls_count("plainshade", "init"), plugin_calls_count("plainshade", "shutdown"));
    EXPECT_EQ(plugin_calls_count("plainshade", "start"), plugin_calls_count("plainshade", "stop"));
}

// The light stands straight above the middle, so Quick lighting shows (1 + n.y) / 2 of white there.
TEST_F(plugin_shaders, tilt_turns_the_flat_normal_by_its_angle_and_half_of_it_at_mask_weight_one_half) {
    attach(shader_kind::bumpmapper, "Tilt 1.0");
    raytrace();
    EXPECT_EQ(grey_at(200, 200), 218);  // n.y = cos 45 degrees: 255 x 0.85355

    rendermask& mask = settings().mask(rendermask_use::hf_bumpmapping);
    mask.in_use = true;
    mask.follows_selection = true;
    hf_selection& selection = document.selection;
    selection.reset_to_heightfield();
    selection.fill_value(32768);
    selection.update_selection();
    raytrace();
    EXPECT_EQ(grey_at(200, 200), 245);  // the normal (0.38268, 0.92388, 0): 255 x 0.96194
}

// The background's colorizer traces a ray of its own, straight down onto the middle of the lit ground, and shows what
// came back, with the ground's bumpmapper called for that ray on the way.
TEST_F(plugin_shaders, a_shader_traces_through_the_host_and_the_shaders_that_its_ray_meets_are_called) {
    look_down_from(-50);  // facing away from the ground: every pixel is background
    settings().shaders.assign(shader_kind::colorizer, shader_slot::background, default_attachment("Red 1.0"));
    plugin_calls_set_value("plainshade", "red traces down from", 50);
    raytrace();
    EXPECT_EQ(plugin_calls_value("plainshade", "red trace answer"), MSF_OK);
    EXPECT_EQ(grey_at(200, 200), 255);  // flat ground straight under the light
    EXPECT_EQ(grey_at(0, 0), 255);

    attach(shader_kind::bumpmapper, "Tilt 1.0");
    raytrace();
    EXPECT_EQ(plugin_calls_value("plainshade", "red trace answer"), MSF_OK);
    EXPECT_EQ(grey_at(200, 200), 218);  // tilted by 45 degrees: 255 x (1 + cos 45) / 2
    EXPECT_EQ(grey_at(399, 399), 218);
    EXPECT_EQ(plugin_calls_count("plainshade", "start"), plugin_calls_count("plainshade", "stop"));
    plugin_calls_set_value("plainshade", "red traces down from", std::numeric_limits<double>::quiet_NaN());
}

TEST_F(plugin_shaders, the_settings_dialog_changes_the_attachments_block_and_the_render_follows) {
    attach(shader_kind::bumpmapper, "Tilt 1.0");
    shader_attachment& tilted = settings().shaders.attachment(shader_kind::bumpmapper, shader_slot::heightfield);
    installed_shader_runner()->edit_settings("Tilt 1.0", tilted.settings);  // 45 becomes 60 degrees
    raytrace();
    EXPECT_EQ(grey_at(200, 200), 191);  // (1 + cos 60) / 2 = 0.75
}

TEST_F(plugin_shaders, attachments_are_stored_with_their_settings_and_detached_with_one_warning_without_the_module) {
    attach(shader_kind::bumpmapper, "Tilt 1.0");
    settings().shaders.assign(shader_kind::colorizer, shader_slot::water, default_attachment("Red 1.0"));
    settings().shaders.assign(shader_kind::colorizer, shader_slot::heightfield, default_attachment("Red 1.0"));
    shader_attachment& tilted = settings().shaders.attachment(shader_kind::bumpmapper, shader_slot::heightfield);
    installed_shader_runner()->edit_settings("Tilt 1.0", tilted.settings);

    const active_shaders reopened = test::item_file(settings().shaders).load<active_shaders>();
    EXPECT_EQ(reopened.attachment(shader_kind::bumpmapper, shader_slot::heightfield), tilted);
    float angle = 0;
    std::memcpy(&angle, reopened.attachment(shader_kind::bumpmapper, shader_slot::heightfield).settings.data(), 4);
    EXPECT_EQ(angle, 60.0f);
    EXPECT_EQ(reopened.attachment(shader_kind::colorizer, shader_slot::water).name, "Red 1.0");

    unload_shader_libraries();
    test::message_recorder boxes;
    const active_shaders without = test::item_file(settings().shaders).load<active_shaders>();
    EXPECT_EQ(boxes.messages().size(), 1u);
    for (const shader_slot slot : shader_slots) {
        EXPECT_EQ(without.attachment(shader_kind::colorizer, slot).name, "");
        EXPECT_EQ(without.attachment(shader_kind::bumpmapper, slot).name, "");
    }
}

TEST_F(plugin_shaders, samples_cross_to_shaders_and_back_without_unusable_normals_or_colours) {
    shading_sample sample;
    sample.normal = {0, 1, 0};
    sample.color = {0.25f, 0.5f, 0.75f};
    sample.kind = object_kind::water;
    sample.surface_uv = {0.5f, 0.25f};
    MSF_SHADER_SAMPLE record{};
    to_plugin_sample(sample, record);
    EXPECT_EQ(record.object_type, 3);
    EXPECT_EQ(record.surface_v, 0.25f);
    EXPECT_EQ(record.color.green, 0.5f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        MSF_VEC3 normal;
        quorin::FVector expected;
    } normals[] = {
        {{0, 0, 0}, {0, 1, 0}},
        {{nan, 1, 0}, {0, 1, 0}},
        {{std::numeric_limits<float>::infinity(), 0, 0}, {0, 1, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
    };
    for (const auto& c : normals) {
        record.normal = c.normal;
        record.color = {nan, 0.5f, 1};
        shading_sample back = sample;
        from_plugin_sample(record, back);
        EXPECT_EQ(back.normal, c.expected);
        EXPECT_EQ(back.color, (quorin::FVector{0, 0.5f, 1}));
    }
}

// x / (width - 1) and z / (breadth - 1), each plus 0.5; an axis of one post has no extent and gives its middle.
TEST_F(plugin_shaders, surface_coordinates_run_across_the_grid_and_are_its_middle_on_an_axis_of_one_post) {
    const struct {
        int width, breadth;
        quorin::FVector position;
        float u, v;
    } cases[] = {
        {5, 3, {-2, 0, -1}, 0, 0},
        {5, 3, {1, 0, 1}, 0.75f, 1},
        {1, 3, {0, 0, 0.5f}, 0.5f, 0.75f},
        {4, 1, {-1.5f, 0, 0}, 0, 0.5f},
    };
    for (const auto& c : cases) {
        quorin::heightfield grid(c.width, c.breadth);
        grid.update_range();
        set_terrain(grid);
        open_view();
        const raytracer_settings defaults;
        const raytracer_scene scene(*view, defaults, {{0, 50, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, 10, 10, {1, 1, 1},
                                    false);
        shading_sample sample;
        sample.kind = object_kind::heightfield;
        sample.position = c.position;
        scene.surface_coordinates(sample);
        EXPECT_EQ(sample.surface_uv.x, c.u) << c.width << " x " << c.breadth;
        EXPECT_EQ(sample.surface_uv.y, c.v) << c.width << " x " << c.breadth;
    }
}

// skyshade.mtf beside plainshade.mtf: the shader list holds Red, Tilt, then Amber, Sky Blend, Dusk (a backgrounder)
// and Ripple, in the order of the modules and their indexes.
class two_shader_modules : public plugin_shaders {
protected:
    two_shader_modules() {
        remove_plugin_shaders();
        unload_shader_libraries();
        test::install_module("shaders/skyshade.mtf", "shaders");
        load_shader_libraries(nullptr);
        install_plugin_shaders();
        plugin_calls_reset();
    }
};

TEST_F(two_shader_modules, the_raytrace_dialog_lists_each_kind_by_name_after_nothing) {
    raytracer_settings chosen;
    user.expect("Raytrace Scene", [](test::dialog_driver& dialog) {
        for (const char* colorizers : {"Sky: colorizer", "Heightfield: colorizer", "Water: colorizer"}) {
            EXPECT_THAT(dialog.entries(colorizers), ElementsAre("(nothing)", "Amber 1.0", "Red 1.0", "Sky Blend 1.0"))
                << colorizers;
        }
        EXPECT_THAT(dialog.entries("Background: colorizer"), ElementsAre("(nothing)", "Dusk 1.0"));
        for (const char* bumpmappers : {"Sky: bumpmapper", "Heightfield: bumpmapper", "Water: bumpmapper"}) {
            EXPECT_THAT(dialog.entries(bumpmappers), ElementsAre("(nothing)", "Ripple 1.0", "Tilt 1.0")) << bumpmappers;
        }
        // A choice still attaches the shader that it names, not the one at its place in the list.
        dialog.set("Heightfield: colorizer", "Amber 1.0").set("Sky: colorizer", "Sky Blend 1.0").ok();
    });
    run_raytrace_dialog(chosen, false);
    EXPECT_EQ(chosen.shaders.attachment(shader_kind::colorizer, shader_slot::heightfield).name, "Amber 1.0");
    EXPECT_EQ(chosen.shaders.attachment(shader_kind::colorizer, shader_slot::sky).name, "Sky Blend 1.0");
}

// The hit pass starts the bumpmappers once more inside the rendering's own start of them; each start is an instance
// of its own, stopped once, the inner one first, and no sample reaches an instance that has stopped.
TEST_F(two_shader_modules, the_hit_pass_starts_the_bumpmappers_on_instances_of_its_own) {
    attach(shader_kind::bumpmapper, "Ripple 1.0");
    raytrace();
    for (const char* call : {"start 1", "start 2", "stop 1", "stop 2"}) {
        EXPECT_EQ(plugin_calls_count("skyshade", call), 1) << call;
    }
    EXPECT_EQ(plugin_calls_count("skyshade", "start 3"), 0);
    EXPECT_EQ(plugin_calls_count("skyshade", "stale"), 0);
    EXPECT_EQ(plugin_calls_value("skyshade", "stop 2"), 1);
    EXPECT_EQ(plugin_calls_value("skyshade", "stop 1"), 2);
}

// A ridge along z, lit low from -x: its west face sees the light and its east face does not. "Amber" shows the light's
// colour, which the shadow probes set: every west pixel lit, every east pixel black.
TEST_F(two_shader_modules, shadows_fall_on_the_faces_turned_away_and_nowhere_else) {
    quorin::heightfield ridge;
    test::set_posts(ridge, 257, 257, [](int column, int) { return 60.0f - 0.5f * std::abs(column - 128.0f); });
    set_terrain(ridge);
    open_view();
    view->hf_vis.colormap.set_two_color_ramp({1, 1, 1}, {1, 1, 1});
    pane().aspects.general.solid.lighting = lighting_level::quick;
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    pane().set_light_position({-2000, 200, 0});
    look_down_from(200);
    settings().projection = ray_projection::orthographic;
    settings().orthographic_width = 200;
    settings().shadows = true;
    settings().area_light_grid = 1;
    attach(shader_kind::colorizer, "Amber 1.0");
    raytrace();
    int dark_west = 0, lit_east = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (x > 190 && x < 210) continue;  // the crest
            const bool dark = at(x, y)[0] == 0;
            if (x < 200 && dark) ++dark_west;
            if (x > 200 && !dark) ++lit_east;
        }
    }
    EXPECT_EQ(dark_west, 0);
    EXPECT_EQ(lit_east, 0);
}

// Flat ground at 0.3 with a wall 5 high on posts 100 to 102 (scene x -28 to -26), lit from (500, 50.3, 0), so low
// that the light passes over the wall's near top edge only for ground with 50 (-28 - x) / (500 - x) >= 5, x <= -86.67:
// scene x -87 (pixel 113) is lit and x -86 (pixel 114) in the wall's shadow, as far as the wall's foot at -29. Probes
// start on the ground itself, lit at under five degrees, and on the wall's faces.
TEST_F(two_shader_modules, a_walls_shadow_ends_where_the_light_clears_its_top) {
    quorin::heightfield walled;
    test::set_posts(walled, 257, 257, [](int column, int) { return column >= 100 && column <= 102 ? 5.3f : 0.3f; });
    set_terrain(walled);
    open_view();
    view->hf_vis.colormap.set_two_color_ramp({1, 1, 1}, {1, 1, 1});
    pane().aspects.general.solid.lighting = lighting_level::quick;
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    pane().set_light_position({500, 50.3f, 0});
    look_down_from(200);
    settings().projection = ray_projection::orthographic;
    settings().orthographic_width = side;  // one scene unit a pixel: pixel x looks at scene x - 200
    settings().shadows = true;
    settings().area_light_grid = 1;
    attach(shader_kind::colorizer, "Amber 1.0");
    raytrace();
    for (const int y : {80, 200, 320}) {
        const auto lit = [&](int x) { return at(x, y)[0] != 0; };
        for (const int x : {80, 100, 113}) EXPECT_TRUE(lit(x)) << x << ", " << y;    // beyond the shadow
        for (const int x : {114, 140, 170}) EXPECT_FALSE(lit(x)) << x << ", " << y;  // in it
        EXPECT_FALSE(lit(171)) << y;                                                 // the wall's face turned away
        for (const int x : {172, 173, 174, 175, 200, 320}) EXPECT_TRUE(lit(x)) << x << ", " << y;  // top, face, beyond
    }
}

// A plane that rises by 0.5 a post towards the light at (-3000, 200, 0), and one that falls towards it. Wherever the
// first lies, n . (L - P) = 0.5 (-3000 - x) + 200 - y < 0: it is turned away, and the ground beyond is higher than a
// probe from it ever gets, up to the grid's edge. The second faces the light, and nothing lies between.
TEST_F(two_shader_modules, a_face_turned_from_the_light_is_dark_also_where_its_probe_would_leave_the_grid) {
    const struct {
        float rise;  // a post towards +x
        bool lit;
    } cases[] = {{-0.5f, false}, {0.5f, true}};
    for (const auto& c : cases) {
        quorin::heightfield plane;
        test::set_posts(plane, 257, 257,
                        [&](int column, int) { return 64 + c.rise * static_cast<float>(column - 128); });
        set_terrain(plane);
        open_view();
        view->hf_vis.colormap.set_two_color_ramp({1, 1, 1}, {1, 1, 1});
        pane().aspects.general.solid.lighting = lighting_level::quick;
        pane().aspects.objects.shown.water = false;
        pane().aspects.objects.shown.fog = false;
        pane().set_light_position({-3000, 200, 0});
        look_down_from(300);
        settings().projection = ray_projection::orthographic;
        settings().orthographic_width = side;
        settings().shadows = true;
        settings().area_light_grid = 1;
        attach(shader_kind::colorizer, "Amber 1.0");
        raytrace();
        int ground = 0;
        int other = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (!hitmap.kind_is(x, y, 2)) continue;
                ++ground;
                if ((at(x, y)[0] != 0) != c.lit) ++other;
            }
        }
        EXPECT_GT(ground, 250 * 250) << c.rise;
        EXPECT_EQ(other, 0) << c.rise;
    }
}

// A plane rising 0.7 a post along x from 300, far from the origin, where a hit's position is rounded by more than a
// probe may go before it counts; lit from its own side at under three degrees, it can cast no shadow on itself.
TEST_F(two_shader_modules, a_plane_lit_low_from_its_own_side_casts_no_shadow_on_itself) {
    quorin::heightfield slope;
    test::set_posts(slope, 1025, 1025, [](int column, int) { return 300 + 0.7f * static_cast<float>(column); });
    set_terrain(slope);
    open_view();
    view->hf_vis.colormap.set_two_color_ramp({1, 1, 1}, {1, 1, 1});
    pane().aspects.general.solid.lighting = lighting_level::quick;
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    pane().set_light_position({-3000, -1300, 0});  // about 140 above the plane carried on to x = -3000
    view->camera.position = {-600, 1400, 0};
    view->camera.look_at({0, 600, 0});
    settings().projection = ray_projection::perspective;
    settings().shadows = true;
    settings().area_light_grid = 1;
    attach(shader_kind::colorizer, "Amber 1.0");
    raytrace();
    int ground = 0;
    int dark = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!hitmap.kind_is(x, y, 2)) continue;
            ++ground;
            if (at(x, y)[0] == 0) ++dark;
        }
    }
    EXPECT_GT(ground, side * side / 2);
    EXPECT_EQ(dark, 0);
}

TEST_F(plugin_shaders, the_trace_service_needs_a_raytracer_in_progress) {
    host().client = &shader_proxy();
    fill_host_table_for_shaders(shader_proxy(), nullptr);
    set_shader_render_services(nullptr);
    install_plugin_shaders();
    MSF_SHADER_SAMPLE sample{};
    sample.ray_direction = {0, -1, 0};
    // Outside a render the raytracer is not there to trace with.
    host().render = dynamic_cast<render_services*>(installed_shader_runner());
    ASSERT_NE(host().render, nullptr);
    EXPECT_EQ(host_table().trace_sample(&sample), MSF_MISSING_HOST_OBJECT);
    host().render = nullptr;
    host().client = nullptr;
}

}  // namespace
}  // namespace mesaform
