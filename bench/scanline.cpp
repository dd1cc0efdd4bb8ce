// A scanline rendering of the rough terrain at 1920 x 1080, with bumps, rocks and waves and without antialias.
#include <memory>

#include "bench.h"
#include "document/doc.h"
#include "document/doc_state.h"
#include "images/io/picture_loading.h"
#include "qt_application.h"
#include "render/scanline/scanline_renderer.h"
#include "render/scanline/scanline_settings.h"
#include "terrain.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace {

using namespace mesaform;

void scanline_1080(benchmark::State& state) {
    const bench::qt_application qt;
    quorin::install_picture_loader();

    doc document;
    document.init_content();
    bench::give_rough_terrain(document);
    document.set_water_level(150);

    const auto shown = std::make_unique<view>(document);
    const float reach = bench::grid_side * 2.0f;
    shown->camera.position.set(0, reach * 0.8f, -reach);
    shown->camera.look_at({0, 250, 0});
    scene_pane& pane = shown->scene();
    pane.aspects.objects.shown.water = true;
    pane.surface().resize(1920, 1080);
    pane.surface().update_window();

    scanline_render_settings settings;
    settings.bumpy_terrain = settings.rocks = settings.water_waves = true;
    settings.antialias = false;
    for (auto _ : state) render_scanline_picture(pane, settings);
}
MESAFORM_BENCHMARK(scanline_1080);

// A flat 1025 x 1025 grid seen from one unit above it, looking along the ground, with the dialog's first settings:
// bumps on cells next to the eye that cover much of the picture.
void scanline_along_the_ground(benchmark::State& state) {
    const bench::qt_application qt;
    quorin::install_picture_loader();

    doc document;
    document.init_content();
    doc_state content = document;
    content.assign_heightfield(quorin::heightfield(1025, 1025));
    content.hf.update_range();
    document.replace_content(content);

    const auto shown = std::make_unique<view>(document);
    shown->camera.position.set(0, 1, 0);
    shown->camera.orientation = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    scene_pane& pane = shown->scene();
    pane.surface().resize(1280, 800);
    pane.surface().update_window();

    scanline_render_settings settings;
    for (auto _ : state) render_scanline_picture(pane, settings);
}
MESAFORM_BENCHMARK(scanline_along_the_ground);

}  // namespace
