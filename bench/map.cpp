// Recolouring the whole map pane.
#include "bench.h"
#include "document/doc_state.h"
#include "foundation/drawing/dib.h"
#include "georef/coordsys/simple_coordsys.h"
#include "terrain.h"
#include "views/map/map_coloring.h"
#include "views/map/map_geometry.h"
#include "views/shading/hf_shading_context.h"
#include "views/shading/visualization.h"

namespace {

// A whole pane at 100%, with quick lighting.
void map_recolor(benchmark::State& state) {
    mesaform::doc_state document;
    bench::make_rough_terrain(document.hf);
    document.set_coordsys(quorin::raster_hf_coordsys());
    mesaform::hf_visualization land;
    mesaform::water_visualization water;
    quorin::dib bitmap(1920, 1080);
    const mesaform::map_geometry geometry(document.hf, bitmap.size(), {}, {1000, 1000});

    for (auto _ : state) {
        mesaform::hf_shading_context shading(document, land, water);
        shading.begin();
        mesaform::map_coloring{document.hf, geometry, shading, {}}.color_heixels(bitmap, bitmap.bounds());
        benchmark::DoNotOptimize(bitmap.bits());
    }
}
MESAFORM_BENCHMARK(map_recolor);

}  // namespace
