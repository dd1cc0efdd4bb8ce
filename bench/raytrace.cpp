// The raytracer at 1920 x 1080 and to a 4K file, and POV-Ray's height field on the same terrain as the yardstick of a
// renderer that a user might choose instead.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench.h"
#include "document/doc.h"
#include "foundation/system/strips.h"
#include "georef/gdal_setup.h"
#include "images/gdal/gdal_files.h"
#include "images/io/picture_loading.h"
#include "render/raytracer/disk_raytracer.h"
#include "render/raytracer/raytracer.h"
#include "terrain.h"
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

struct raytraced_scene : bench::terrain_view {
    raytraced_scene() : terrain_view(side) {
        shown->camera.position = eye;
        shown->camera.look_at(target);
        shown->camera.fov = field_of_view;
        scene_pane& pane = shown->scene();
        pane.set_light_position(light);
        pane.aspects.general.solid.lighting = lighting_level::quick;
        pane.aspects.objects.shown.water = false;
        pane.aspects.objects.shown.fog = false;
        pane.surface().resize(picture_size);
        pane.surface().update_window();
    }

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
    const quorin::forced_strip_count one(1);
    for (auto _ : state) scene.raytrace();
}
MESAFORM_BENCHMARK(raytrace_1080_one_core);

void colorize_1080(benchmark::State& state) {
    raytraced_scene scene;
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
    raytrace_job job;
    job.shown = scene.shown.get();
    job.settings = &scene.document.raytracer;
    job.width = settings.width;
    job.height = settings.height;
    for (auto _ : state) {
        disk_raytracer tracer(job, settings);
        tracer.raytrace();
        if (!tracer.failure().empty()) state.SkipWithError(tracer.failure().c_str());
    }
    std::filesystem::remove(path.str());
}
MESAFORM_BENCHMARK(disk_raytrace_4k);

// ---- POV-Ray ----

// The terrain as a 16-bit PNG, and a scene with the same camera and light.
struct povray_scene {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "mesaform_povray_bench";

    povray_scene() {
        std::filesystem::create_directories(folder);
        quorin::heightfield terrain;
        bench::make_rough_terrain(terrain, side);
        const float highest = terrain.current_max();
        std::vector<std::uint16_t> levels(static_cast<std::size_t>(side) * side);
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                levels[static_cast<std::size_t>(row) * side + column] =
                    static_cast<std::uint16_t>(terrain.elevation(column, row) / highest * 65535 + 0.5f);
            }
        }
        const quorin::gdal_file memory = quorin::create_with_driver("MEM", "", {side, side}, 1, GDT_UInt16);
        quorin::check_gdal(memory->RasterIO(GF_Write, 0, 0, side, side, levels.data(), side, side, GDT_UInt16, 1,
                                            nullptr, 0, 0, 0, nullptr));
        GDALDriver& png = *quorin::use_gdal_driver("PNG");
        GDALClose(png.CreateCopy((folder / "terrain.png").c_str(), memory.get(), FALSE, nullptr, nullptr, nullptr));

        // POV-Ray's z runs the other way, and its height field fills the unit cube.
        std::ofstream pov(folder / "scene.pov");
        const float half = (side - 1) / 2.0f;
        pov << "camera { location <" << eye.x << ", " << eye.y << ", " << -eye.z << "> look_at <" << target.x << ", "
            << target.y << ", " << -target.z << "> right x*" << picture_size.width() << "/" << picture_size.height()
            << " angle " << field_of_view << " }\n"
            << "light_source { <" << light.x << ", " << light.y << ", " << -light.z << "> color rgb 1 shadowless }\n"
            << "background { color rgb <0.294, 0.78, 0.961> }\n"
            << "height_field { png \"terrain.png\" smooth\n"
            << "  pigment { color rgb 1 } finish { ambient 0 diffuse 1 }\n"
            << "  scale <" << side - 1 << ", " << highest << ", " << side - 1 << "> translate <" << -half << ", 0, "
            << -half << "> }\n";
    }
    ~povray_scene() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The whole run in seconds, and the trace time that POV-Ray reports; none when it fails.
    std::optional<std::pair<double, double>> run(int threads) const {
        const std::string command = "cd '" + folder.string() + "' && povray -D -A +WT" + std::to_string(threads) +
                                    " +W" + std::to_string(picture_size.width()) + " +H" +
                                    std::to_string(picture_size.height()) + " +Iscene.pov +Oscene_out.png 2>&1";
        const auto started = std::chrono::steady_clock::now();
        FILE* output = popen(command.c_str(), "r");
        if (!output) return std::nullopt;
        std::string text;
        char buffer[4096];
        while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, output)) text.append(buffer, read);
        const int status = pclose(output);
        const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::smatch found;
        if (status != 0 || !std::regex_search(text, found, std::regex(R"(Trace Time:[^(]*\(([0-9.]+) seconds\))"))) {
            return std::nullopt;
        }
        return std::pair{whole, std::stod(found[1].str())};
    }
};

int strip_runner_count() {
    return quorin::count_strips(quorin::int_rect{0, 0, picture_size.width() - 1, picture_size.height() - 1},
                                quorin::strip_direction::rows);
}

void run_povray(benchmark::State& state, int threads, bool trace_only) {
    const povray_scene scene;
    for (auto _ : state) {
        const auto times = scene.run(threads);
        if (!times) {
            state.SkipWithError("POV-Ray did not run");
            break;
        }
        state.SetIterationTime(trace_only ? times->second : times->first);
    }
}

void povray_hf_1080(benchmark::State& state) {
    run_povray(state, strip_runner_count(), false);
}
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
