/*
 * Reads and writes one image through GDAL. When reading, read_info takes the size, builds the band
 * reader on the open file and derives the coordinate system; the tile methods then walk the window
 * block by block. Writing takes one of two paths: commit copies a whole picture, while write_info
 * creates the file that store_tile fills row by row. Both write to the path given by replacing_,
 * and close_after_writing closes the new file before it commits the replacement.
 */
#include "images/gdal/gdal_image_dataset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "georef/gdal_setup.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/gdal/datasource_wrapper.h"

namespace quorin {
namespace {

// The two feet differ by about 6e-7 m, so the tolerance of 1e-12 keeps them apart. A unit that is
// neither metre nor foot becomes the pixel.
const measurement::unit& linear_unit_of(const OGRSpatialReference& system) {
    constexpr double tolerance = 1e-12;
    const char* given_name = nullptr;
    const double metres = system.GetLinearUnits(&given_name);
    // A string_view must not be built from a null pointer, hence the fallback.
    const std::string_view name = given_name ? given_name : "";
    if (metres == 1) return measurement::meter();
    if (name == "Foot (International)" || std::abs(metres - 0.3048) <= tolerance) return measurement::find_unit("ft");
    if (name == "U.S. Foot" || std::abs(metres - 0.3048006096012192) <= tolerance) return measurement::find_unit("sft");
    return measurement::pixel();
}

// The last place of the block that holds `place`, or `limit`.
int block_end(int place, int block_size, int limit) {
    // With blocks of 256, place 300 is 44 into its block, so the end is 300 + 211 = 511; a limit
    // of 400 cuts it to 400.
    return place + std::min(block_size - 1 - place % block_size, limit - place);
}

}  // namespace

GDAL_image_dataset::GDAL_image_dataset(const GDAL_image_format& own_format) : gdal_format_(own_format) {
    written_whole = own_format.driver.written_whole;
}

void GDAL_image_dataset::open_for_reading() {
    // The inner driver is set up before the file is opened, since the outer one relies on it for
    // pixels, as NITF does on JPEG.
    if (const char* inner = gdal_format_.driver.inner_name) use_gdal_driver(inner);
    file_ = open_with_driver(gdal_format_.driver_name(), path,
                             gdal_format_.is_folder ? path_kind::folder : path_kind::file);
}

void GDAL_image_dataset::read_info() {
    if (!file_) throw general_error("could not create GDAL dataset");
    width = file_->GetRasterXSize();
    breadth = file_->GetRasterYSize();
    // The lambda leaves it to the reader whether map_channels is called with the band count.
    reader_.emplace(*file_, *this, [this] { map_channels(file_->GetRasterCount()); });
    check_claimed_size(*file_);
    read_georeference();
}

void GDAL_image_dataset::read_georeference() {
    const spatial_reference system(file_->GetProjectionRef());
    geotransform corners{};
    // Without both a projection and a geotransform the picture counts as a plain raster, and the
    // steps below are skipped.
    if (system.IsEmpty() || file_->GetGeoTransform(corners.data()) != CE_None)
        return set_coordsys(std::make_unique<raster_hf_coordsys>());

    if (system.IsGeographic() || system.IsProjected()) {
        set_coordsys(std::make_unique<dem_coordsys>());
        as_dem(*coordsys())->set_wkt(system.wkt());
    } else {
        set_coordsys(std::make_unique<local_hf_coordsys>());
        coordsys()->set_linear_unit(linear_unit_of(system));
    }
    // GDAL's geotransform starts at the outer corner of the first pixel, while the coordinate
    // system works with pixel centres. write_info converts the other way.
    coordsys()->set_geotransform(extents_corner_to_center(corners));
    // Comes last, when the WKT or the unit and the geotransform are in place.
    coordsys()->prepare();
}

int_rect GDAL_image_dataset::block_from(int_point corner) const {
    const int_size block = reader_->tile_size();
    return {corner.x, corner.y, block_end(corner.x, block.width, window.right),
            block_end(corner.y, block.height, window.bottom)};
}

// Goes left to right, then down. If the window starts at 300 in blocks of 256, the first tile
// covers 300 to 511 and the next starts at 512, on a block edge. The end of the window isn't
// signalled, so the caller must stop after the bottom right tile.
void GDAL_image_dataset::set_next_tile_extent(image_tile& tile) {
    // There is a reader only after read_info, so while writing the base class chooses the tiles.
    if (!reader_) return image_dataset::set_next_tile_extent(tile);
    if (!tile.has_buffer()) {
        tile.rect = block_from(window.top_left());
        tile.set_layout(layout, has_alpha);
    } else if (tile.rect.right < window.right) {
        tile.rect = block_from({tile.rect.right + 1, tile.rect.top});
    } else {
        tile.rect = block_from({window.left, tile.rect.bottom + 1});
    }
}

void GDAL_image_dataset::fetch_tile(image_tile& tile) {
    if (!reader_) throw general_error("could not create GDAL dataset");
    // Named so that it lives until the read is done.
    const strict_reading strict;
    reader_->read(tile);
}

void GDAL_image_dataset::close_after_reading() {
    // The reader was built on *file_, so it goes before the file does.
    reader_.reset();
    file_.reset();
    flush_tiles();
    reset_tile_counters();
}

// Shared by both ways of writing, so that bands and options are chosen alike. A world file is
// asked for only if the picture has ground coordinates.
gdal_creation GDAL_image_dataset::plan_creation() const {
    gdal_creation creation = gdal_format_.creation_setup(write_params(), layout, has_alpha);
    if (ground_system_of(*this) && gdal_format_.driver.wants_world_file) creation.options["WORLDFILE"] = "TRUE";
    return creation;
}

void GDAL_image_dataset::commit(bitmap_provider& picture, progress_reporter* progress) {
    const gdal_creation creation = plan_creation();
    start_gdal();
    gdal_callbacks callbacks(progress);
    datasource_wrapper source(picture, *this, creation, gdal_format_.driver.takes_color_table, callbacks);
    // replacing_ outlives this call: the old file is replaced only when close_after_writing
    // commits.
    const pathspec& written = replacing_.emplace(path).path();
    writing_file(path, written,
                 [&] { copy_with_driver(gdal_format_.driver_name(), written, source, creation.options, callbacks); });
}

// The formats that are written this way have bytes, and no alpha.
void GDAL_image_dataset::write_info() {
    const gdal_creation creation = plan_creation();
    const pathspec& written = replacing_.emplace(path).path();
    writing_file(path, written, [&] {
        file_ = create_with_driver(gdal_format_.driver_name(), written, size(), creation.color_bands, GDT_Byte,
                                   creation.options);
    });
    // Checked before band 1 is used below and before store_tile sends its rows.
    if (file_->GetRasterCount() < creation.color_bands) throw general_error("could not obtain GDAL raster band");

    if (const heightfield_coordsys* system = ground_system_of(*this)) {
        file_->SetProjection(system->wkt().c_str());  // a format may have a fixed one
        check_gdal(file_->SetGeoTransform(extents_center_to_corner(system->get_geotransform()).data()));
    }
    if (creation.color_bands == 1) {
        GDALColorTable table = color_table_of(*this);
        check_gdal(file_->GetRasterBand(1)->SetColorTable(&table));
    }
}

// One-byte samples for a single band are copied unchanged, so palette indexes survive. Other tiles
// are decoded to colours and clamped to bytes; a single band then takes the red component as its
// grey.
void GDAL_image_dataset::store_tile(const image_tile& tile) {
    const int count = tile.rect.width();
    const bool has_one_band = file_->GetRasterCount() == 1;
    std::vector<_RGBcolor> colors(count);
    std::vector<packed_color> pixels(count);
    std::vector<std::uint8_t> bytes(count);
    for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
        if (has_one_band && tile.bytes_per_sample == 1) {
            std::ranges::copy(tile.row(y), bytes.begin());
        } else {
            decode_row(tile, y, colors);
            std::ranges::transform(colors, pixels.begin(), clamped_color);
            if (has_one_band) std::ranges::transform(pixels, bytes.begin(), &packed_color::red);
        }
        write_row(tile.rect.left, y, count, has_one_band ? static_cast<void*>(bytes.data()) : pixels.data());
    }
}

// A pixel is one byte for each band.
void GDAL_image_dataset::write_row(int x, int y, int count, void* pixels) {
    const int bands = file_->GetRasterCount();
    writing_file(path, replacing_->path(), [&] {
        // Bytes are interleaved: the step between pixels is the band count and between bands 1, so
        // with three bands the green of pixel 2 is at 2 * 3 + 1 = 7. The null band map means bands
        // 1 to `bands` in order, which requires packed_color to hold its three bytes in that order
        // without padding.
        check_gdal(file_->RasterIO(GF_Write, x, y, count, 1, pixels, count, 1, GDT_Byte, bands, nullptr, bands, 0, 1,
                                   nullptr));
    });
}

void GDAL_image_dataset::close_after_writing() {
    // Closing makes GDAL write what it still buffers, and an error thrown here skips the commit
    // below. replacing_ is empty if writing stopped before a target was chosen.
    if (replacing_) writing_file(path, replacing_->path(), [&] { finish_file(std::move(file_)); });
    flush_tiles();
    if (!replacing_) return;
    replacing_->commit();
    replacing_.reset();
}

}  // namespace quorin
