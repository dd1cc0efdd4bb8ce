// Importing a GeoTIFF and exporting Binary Terrain, beside GDAL doing the same on its own.

#include <vector>

#include "document/doc_state.h"
#include "formats/io/dataset_transfer.h"
#include "formats/io/hf_formats.h"
#include "formats/io/msfdoc_dataset.h"
#include "georef/coordsys/dem_coordsys.h"
#include "images/gdal/gdal_files.h"
#include "terrain.h"

namespace {

using namespace quorin;
constexpr int side = bench::grid_side;

// The terrain in UTM, in metres, with a temporary file beside it.
struct terrain_file {
    explicit terrain_file(const char* extension) {
        bench::make_rough_terrain(state.hf);
        state.selection.reset_to_heightfield();
        dem_coordsys system;
        system.set_utm_zone(10);
        system.set_raster_size(state.hf.size());
        // The origin is the centre of the first post, 15 m or half a post in from the corner at
        // 500000, 5000000. GDAL wants the corner, hence the conversion in in_memory().
        system.set_geotransform({500015, 30, 0, 4999985, 0, -30});
        system.enable_elevation_mapping(true);
        system.elevation()->set_units(measurement::meter());
        state.set_coordsys(system);
        path.make_temp_name(extension);
    }
    // With the projection that some formats keep in a file of its own beside them.
    ~terrain_file() {
        VSIUnlink(path.c_str());
        VSIUnlink(path.with_extension("prj").c_str());
    }

    // In GDAL's memory, as a yardstick's source.
    gdal_file in_memory() const {
        gdal_file memory = create_with_driver("MEM", "", {side, side}, 1, GDT_Float32);
        // RasterIO takes a pointer to mutable data for both directions, but GF_Write just reads
        // from it. The zero spacings mean packed samples, here 4 bytes apart in rows of 16384
        // bytes.
        check_gdal(memory->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, side, side,
                                                      const_cast<float*>(state.hf.elevations().data()), side, side,
                                                      GDT_Float32, 0, 0));
        memory->SetProjection(state.coordsys()->wkt().c_str());
        geotransform corners = extents_center_to_corner(state.coordsys()->get_geotransform());
        memory->SetGeoTransform(corners.data());
        return memory;
    }

    void write_with_gdal(const char* driver) const {
        const gdal_file memory = in_memory();
        // Closing the copy flushes it, so the file is complete when this returns.
        GDALClose(use_gdal_driver(driver)->CreateCopy(path.c_str(), memory.get(), FALSE, nullptr, nullptr, nullptr));
    }

    mesaform::doc_state state;
    pathspec path;
};

// The file is written once, before the timing. Each pass opens it anew and fills a new document,
// so the cost of allocating the grid is counted too.
void import_geotiff(benchmark::State& state) {
    const terrain_file terrain("tif");
    terrain.write_with_gdal("GTiff");
    const hf_format& format = hf_formats::instance().get(data_format_id::tiff);
    for (auto _ : state) {
        mesaform::doc_state document;
        const auto source = format.open(terrain.path);
        source->open(false);
        source->read_info();
        benchmark::DoNotOptimize(read_hf_dataset(*source, document));
        document.sync_coordsys();
    }
}
MESAFORM_BENCHMARK(import_geotiff);

void gdal_read_geotiff(benchmark::State& state) {
    const terrain_file terrain("tif");
    terrain.write_with_gdal("GTiff");
    for (auto _ : state) {
        // Allocated in each pass, as the import's document is, so that both sides pay for 64 MiB
        // of fresh memory.
        std::vector<float> samples(static_cast<std::size_t>(side) * side);
        // The temporary dataset lives until the end of this statement, so the file stays open
        // through the read.
        check_gdal(open_with_driver("GTiff", terrain.path)
                       ->GetRasterBand(1)
                       ->RasterIO(GF_Read, 0, 0, side, side, samples.data(), side, side, GDT_Float32, 0, 0));
        benchmark::DoNotOptimize(samples.data());
    }
}
MESAFORM_BENCHMARK(gdal_read_geotiff);

void export_bt(benchmark::State& state) {
    const terrain_file terrain("bt");
    // Each pass writes to the same path, so all but the first meet a file that is already there.
    const hf_output_ref target(terrain.path, data_format_id::binary_terrain);
    for (auto _ : state) mesaform::export_document_heightfield(terrain.state, target);
}
MESAFORM_BENCHMARK(export_bt);

void gdal_write_bt(benchmark::State& state) {
    const terrain_file terrain("bt");
    // Made before the loop, to leave the filling of GDAL's memory out of the time. The close
    // belongs to the measured work, since data may reach the file just then.
    const gdal_file memory = terrain.in_memory();
    GDALDriver& driver = *use_gdal_driver("BT");
    for (auto _ : state)
        GDALClose(driver.CreateCopy(terrain.path.c_str(), memory.get(), FALSE, nullptr, nullptr, nullptr));
}
MESAFORM_BENCHMARK(gdal_write_bt);

}  // namespace
