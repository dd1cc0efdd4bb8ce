// The raytracer at 1920 x 1080 and to a 4K file, and POV-Ray's height field on the same terrain as the yardstick of a
// renderer that a user might choose instead.
#include <QApplication>
#include <filesystem>
#include <memory>
#include <optional>

#include "bench.h"
#include "document/doc.h"
#include "foundation/system/strips.h"
#include "images/io/picture_loading.h"
#include "povray_scene.h"
#include "render/raytracer/disk_raytracer.h"
#include "render/raytracer/raytracer.h"
#include "terrain_view.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using quorin::FVector;

constexpr int side = 1024;
constexpr QSize picture_size{1920, 1080};
const FVector eye{-700, 900, -800};
const FVector target{0, 150, 0};
const FVector light{-800, 2000, 0};
constexpr float field_of_view = 60;  // across the width

// A terrain view with a fixed camera, light and picture size, shared by the raytracer's benchmarks
// and the POV-Ray ones, so that their times concern the same picture.
struct raytraced_scene : bench::terrain_view {
    raytraced_scene() : terrain_view(side) {
        shown->camera.position = eye;
        shown->camera.look_at(target);
        shown->camera.fov = field_of_view;
        scene_pane& pane = shown->scene();
        pane.set_light_position(light);
        pane.aspects.general.solid.lighting = lighting_level::quick;
        // Water and fog stay out, as the POV-Ray scene holds nothing but ground, light and
        // background.
        pane.aspects.objects.shown.water = false;
        pane.aspects.objects.shown.fog = false;
        pane.surface().resize(picture_size);
        pane.surface().update_window();
    }

    // Builds the display, the job and the raytracer afresh on each call, so their setup is part of
    // what the loops measure.
    void raytrace(bool colorize_only = false) {
        scene_pane::rendered_picture display(shown->scene());
        raytrace_job job = scene_pane_job(*shown, display);
        job.show_progress = false;
        job.colorize_only = colorize_only;
        raytracer(job).raytrace();
    }
};

void raytrace_1080(benchmark::State& state) {
    raytraced_scene scene;
    for (auto _ : state) scene.raytrace();
}
MESAFORM_BENCHMARK(raytrace_1080);

void raytrace_1080_one_core(benchmark::State& state) {
    raytraced_scene scene;
    // Made after the scene, so the setup is not held to one strip; it has to be a named object to
    // last through the loop.
    const quorin::forced_strip_count one(1);
    for (auto _ : state) scene.raytrace();
}
MESAFORM_BENCHMARK(raytrace_1080_one_core);

void colorize_1080(benchmark::State& state) {
    raytraced_scene scene;
    // One full raytrace ahead of the timing, so that the colouring passes in the loop follow a
    // finished one.
    scene.raytrace();
    for (auto _ : state) scene.raytrace(true);
}
MESAFORM_BENCHMARK(colorize_1080);

void disk_raytrace_4k(benchmark::State& state) {
    raytraced_scene scene;
    quorin::pathspec path;
    path.make_temp_name("tga");
    disk_render_settings settings;
    settings.output = quorin::image_output_ref(path);
    settings.width = 3840;
    settings.height = 2160;
    // Filled by hand, since no pane display is involved. Width and height repeat those of the
    // settings and must agree with them; 3840 x 2160 is four times the pixels of the 1080
    // benchmarks.
    raytrace_job job;
    job.shown = scene.shown.get();
    job.settings = &scene.document.raytracer;
    job.width = settings.width;
    job.height = settings.height;
    for (auto _ : state) {
        // A new raytracer for each pass writes to the same path, so one removal after the loop is
        // enough.
        disk_raytracer tracer(job, settings);
        tracer.raytrace();
        if (!tracer.failure().empty()) state.SkipWithError(tracer.failure().c_str());
    }
    std::filesystem::remove(path.str());
}
MESAFORM_BENCHMARK(disk_raytrace_4k);

// ---- POV-Ray ----

// The terrain as POV-Ray's height field, seen by the raytracer's camera of the same scene.
struct povray_of_the_scene {
    raytraced_scene scene;
    // Optional because it needs a raytracer that exists only in the constructor's body; emplace
    // builds it in place, as it cannot be copied.
    std::optional<bench::povray_scene> pov;

    povray_of_the_scene() {
        scene_pane::rendered_picture display(scene.shown->scene());
        const raytrace_job job = scene_pane_job(*scene.shown, display);
        // Nothing is raytraced here: the raytracer just supplies its camera. It may go with the
        // constructor, since povray_scene keeps only its folder and the picture size.
        const raytracer tracer(job);
        pov.emplace(scene.document.hf, tracer, picture_size, light);
    }
};

// Asks how many row strips a picture of this size is split into, so that POV-Ray gets as many
// threads.
int strip_runner_count() {
    return quorin::count_strips(quorin::int_rect{0, 0, picture_size.width() - 1, picture_size.height() - 1},
                                quorin::strip_direction::rows);
}

void run_povray(benchmark::State& state, int threads, bool trace_only) {
    const povray_of_the_scene scene;
    for (auto _ : state) {
        const auto times = scene.pov->run(threads);
        if (!times) {
            // SkipWithError does not leave the loop by itself; without the break, the empty result
            // would be read below.
            state.SkipWithError("POV-Ray did not run");
            break;
        }
        state.SetIterationTime(trace_only ? times->second : times->first);
    }
}

void povray_hf_1080(benchmark::State& state) {
    run_povray(state, strip_runner_count(), false);
}
// The time comes from SetIterationTime, and the count is fixed because each pass is a whole
// POV-Ray process.
BENCHMARK(povray_hf_1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void povray_hf_1080_trace(benchmark::State& state) {
    run_povray(state, strip_runner_count(), true);
}
BENCHMARK(povray_hf_1080_trace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void povray_hf_1080_trace_one_core(benchmark::State& state) {
    run_povray(state, 1, true);
}
BENCHMARK(povray_hf_1080_trace_one_core)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
