// Importing a Float32 GeoTIFF into a ready document, beside GDAL reading the same file into memory on its own.

#include <memory>
#include <vector>

#include "document/doc.h"
#include "formats/import/import_command.h"
#include "formats/io/hf_formats.h"
#include "georef/gdal_setup.h"
#include "images/gdal/gdal_files.h"
#include "terrain.h"

namespace {

using namespace quorin;
constexpr int side = bench::grid_side;

// The rough terrain as a GeoTIFF in a temporary file.
struct terrain_file {
    terrain_file() {
        heightfield terrain;
        bench::make_rough_terrain(terrain);
        path.make_temp_name("tif");
        const gdal_file memory = create_with_driver("MEM", pathspec(), {side, side}, 1, GDT_Float32);
        std::vector<float> posts;
        posts.reserve(static_cast<std::size_t>(side) * side);
        // Gathers the rows into one packed block, which the zero spacings of the RasterIO call
        // below expect.
        for (int y = 0; y < side; ++y) posts.insert(posts.end(), terrain.row(y).begin(), terrain.row(y).end());
        check_gdal(memory->RasterIO(GF_Write, 0, 0, side, side, posts.data(), side, side, GDT_Float32, 1, nullptr, 0, 0,
                                    0, nullptr));
        // GDAL's order: the left edge, the width of a post, a rotation, the top edge, a rotation,
        // and a negative height because rows run southwards.
        double corner[6] = {500000, 30, 0, 5000000, 0, -30};
        memory->SetGeoTransform(corner);
        // The copy must be closed here, or the benchmarks could read a file that is not yet fully
        // written.
        GDALClose(use_gdal_driver("GTiff")->CreateCopy(path.c_str(), memory.get(), FALSE, nullptr, nullptr, nullptr));
    }
    ~terrain_file() { VSIUnlink(path.c_str()); }

    pathspec path;
};

void import_geotiff(benchmark::State& state) {
    const terrain_file file;
    const hf_format& format = hf_formats::instance().get(data_format_id::tiff);
    for (auto _ : state) {
        mesaform::import_job job;
        job.format = &format;
        job.set_base(format.open(file.path));
        job.base->open(false);
        job.base->read_info();
        // The window comes from the source's own size, so it is set after the source is opened and
        // its information read. It covers the whole grid, as the yardstick's read does.
        job.base->window = int_rect::of_size(job.base->size());
        benchmark::DoNotOptimize(mesaform::read_imported_document(job));
    }
}
MESAFORM_BENCHMARK(import_geotiff);

void gdal_read_geotiff(benchmark::State& state) {
    const terrain_file file;
    for (auto _ : state) {
        // The buffer is new in each pass, so its allocation is timed along with the opening and
        // the read.
        std::vector<float> posts(static_cast<std::size_t>(side) * side);
        check_gdal(open_with_driver("GTiff", file.path)
                       ->RasterIO(GF_Read, 0, 0, side, side, posts.data(), side, side, GDT_Float32, 1, nullptr, 0, 0, 0,
                                  nullptr));
        benchmark::DoNotOptimize(posts.data());
    }
}
MESAFORM_BENCHMARK(gdal_read_geotiff);

}  // namespace
