// Reading and writing a colour PNG, beside GDAL doing the same on its own.

#include <cstdint>
#include <vector>

#include "georef/gdal_setup.h"
#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/image_provider.h"
#include "images/gdal/gdal_files.h"
#include "images/io/whole_bitmap_io.h"
#include "terrain.h"

namespace {

using namespace quorin;
constexpr int side = bench::grid_side;

// The terrain coloured by elevation, and a temporary file for it.
struct terrain_picture {
    terrain_picture() {
        heightfield terrain;
        bench::make_rough_terrain(terrain);
        pixels.allocate(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // A post at 250 gives level 0.5 and the colour (0.5, 0.5, 0.25), so the picture
                // varies as the ground does.
                const float level = terrain.row(y)[x] / 500;
                pixels.set_rgb(x, y, {level, 1 - level, level * level});
            }
        }
        path.make_temp_name("png");
    }
    // The result is not looked at, so a picture that was never written to disk does no harm here.
    ~terrain_picture() { VSIUnlink(path.c_str()); }

    void write() const {
        image_provider provider(pixels);
        write_bitmap(image_output_ref(path), provider);
    }

    bitmap24 pixels;
    pathspec path;
};

// Moves all three bands in one call as interleaved bytes: 3 from pixel to pixel, 1 from band to
// band, and a line step of 0, which GDAL takes as packed lines. Band b of pixel (x, y) is at (y *
// side + x) * 3 + b, so the buffer must hold side * side * 3 bytes.
void transfer_all(GDALDataset& dataset, GDALRWFlag direction, std::uint8_t* bytes) {
    check_gdal(
        dataset.RasterIO(direction, 0, 0, side, side, bytes, side, side, GDT_Byte, 3, nullptr, 3, 0, 1, nullptr));
}

void read_png(benchmark::State& state) {
    const terrain_picture picture;
    picture.write();
    for (auto _ : state) benchmark::DoNotOptimize(read_bitmap(image_input_ref(picture.path)));
}
MESAFORM_BENCHMARK(read_png);

void gdal_read_png(benchmark::State& state) {
    const terrain_picture picture;
    picture.write();
    for (auto _ : state) {
        // Allocated inside the loop, so that each pass pays for its own pixels.
        std::vector<std::uint8_t> bytes(picture.pixels.pixels().size());
        transfer_all(*open_with_driver("PNG", picture.path), GF_Read, bytes.data());
    }
}
MESAFORM_BENCHMARK(gdal_read_png);

void write_png(benchmark::State& state) {
    const terrain_picture picture;
    for (auto _ : state) picture.write();
}
MESAFORM_BENCHMARK(write_png);

void gdal_write_png(benchmark::State& state) {
    terrain_picture picture;
    const gdal_file memory = create_with_driver("MEM", "", {side, side}, 3, GDT_Byte);
    // Fills the source once, outside the timing; the loop then measures encoding and file output.
    transfer_all(*memory, GF_Write, picture.pixels.pixels().data());
    GDALDriver& driver = *use_gdal_driver("PNG");
    // Closing the copy belongs to the measured work, since GDAL may finish the file only then.
    for (auto _ : state)
        GDALClose(driver.CreateCopy(picture.path.c_str(), memory.get(), FALSE, nullptr, nullptr, nullptr));
}
MESAFORM_BENCHMARK(gdal_write_png);

}  // namespace
