// Recolouring the whole map pane, and writing the map as a picture.
#include <filesystem>

#include "bench.h"
#include "document/doc_state.h"
#include "formats/output/pane_pictures.h"
#include "foundation/drawing/dib.h"
#include "foundation/files/file_helpers.h"
#include "georef/coordsys/simple_coordsys.h"
#include "images/io/image_io_ref.h"
#include "images/io/whole_bitmap_io.h"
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
    // About 2.1 million pixels, an eighth of the grid's 16.8 million posts, so this measures the
    // pane and not a pass over the grid.
    quorin::dib bitmap(1920, 1080);
    const mesaform::map_geometry geometry(document.hf, bitmap.size(), {}, {1000, 1000});

    for (auto _ : state) {
        // Made anew in each pass, so what the shading prepares is part of the time. begin() has to
        // come before the colouring that uses the context.
        mesaform::hf_shading_context shading(document, land, water);
        shading.begin();
        mesaform::map_coloring{document.hf, geometry, shading, {}}.color_heixels(bitmap, bitmap.bounds());
        benchmark::DoNotOptimize(bitmap.bits());
    }
}
MESAFORM_BENCHMARK(map_recolor);

}  // namespace

namespace {

// Map to Bitmap of the whole grid to a TGA file, beside raw_write of the grid.
void map_to_bitmap(benchmark::State& state) {
    mesaform::doc_state document;
    bench::make_rough_terrain(document.hf);
    document.selection.reset_to_heightfield();
    document.set_coordsys(quorin::raster_hf_coordsys());
    mesaform::hf_visualization land;
    mesaform::water_visualization water;
    const quorin::pathspec file = quorin::make_numbered_name({}, "tga");
    for (auto _ : state) {
        mesaform::hf_shading_context shading(document, land, water);
        shading.begin();
        // The picture takes the size of the grid, 4096 by 4096, and not that of a pane.
        mesaform::map_bitmap_provider picture(shading, document.selection, document.hf.size());
        // Each pass writes the same file again, and it is removed once after the loop.
        quorin::write_bitmap(quorin::image_output_ref(file, quorin::data_format_id::tga), picture);
    }
    std::filesystem::remove(file.native());
}
MESAFORM_BENCHMARK(map_to_bitmap);

}  // namespace
