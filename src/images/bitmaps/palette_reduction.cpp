/*
 * Reduces a picture to a palette by letting GDAL work on the bitmaps' own memory. The source is
 * first copied into a 24-bit bitmap; that copy and the result are then wrapped as in-memory
 * datasets. A median cut fills a colour table, dithering writes the indexes straight into the
 * result, and the table is finally copied into its palette.
 */
#include "images/bitmaps/palette_reduction.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal_alg.h>
#include <gdal_frmts.h>
#include <gdal_priv.h>

#include <algorithm>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/bitmap_provider.h"
#include "images/bitmaps/sample_bitmaps.h"

namespace quorin {
namespace {

// The picture must already have the source's size, as it sets both the row length and the number
// of rows.
void copy_colors(bitmap_provider& source, bitmap24& picture) {
    std::vector<packed_color> colors(picture.width());
    for (int y = 0; y < picture.height(); ++y) {
        source.get_color_row(0, y, colors);
        picture.set_color_row(0, y, colors);
    }
}

// A dataset on the bitmap's own memory, with a band for each byte of a pixel.
GDALDatasetUniquePtr view_as_dataset(bitmap& picture, const char* failure) {
    // The driver must be registered before it can be looked up.
    GDALRegister_MEM();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("MEM");
    // Created with no bands, because each band added below brings its own pointer.
    GDALDatasetUniquePtr view(driver->Create("", picture.width(), picture.height(), 0, GDT_Byte, nullptr));
    if (!view) throw general_error(failure);

    // For a bitmap24, band 2 starts at byte 1 and moves on three bytes for each pixel and
    // row_bytes for each line.
    for (int byte = 0; byte < picture.bytes_per_pixel(); ++byte) {
        char address[32] = {};
        // The zeroed array and the byte held back guarantee a terminating null.
        CPLPrintPointer(address, picture.pixels().data() + byte, sizeof address - 1);
        CPLStringList options;
        options.SetNameValue("DATAPOINTER", address);
        options.SetNameValue("PIXELOFFSET", std::to_string(picture.bytes_per_pixel()).c_str());
        options.SetNameValue("LINEOFFSET", std::to_string(picture.row_bytes()).c_str());
        if (view->AddBand(GDT_Byte, options.List()) != CE_None) throw general_error(failure);
    }
    // The dataset does not own the pixels: the bitmap must outlive it and must not be reallocated
    // meanwhile.
    return view;
}

}  // namespace

void reduce_to_palette(bitmap_provider& source, bitmap8& reduced) {
    const auto [width, height] = source.get_size();
    bitmap24 picture;
    picture.allocate(width, height);
    // From here on the previous contents of the result are lost, even if a later step throws.
    reduced.allocate(width, height);
    copy_colors(source, picture);

    // Keeps GDAL from printing errors; the last message is still recorded for the exception below.
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    const auto colors = view_as_dataset(picture, "can't create temporary GDAL read dataset");
    const auto indexes = view_as_dataset(reduced, "can't create temporary GDAL write dataset");
    // Bands count from 1 and follow the byte order of bitmap24, so blue comes first.
    GDALRasterBand* blue = colors->GetRasterBand(1);
    GDALRasterBand* green = colors->GetRasterBand(2);
    GDALRasterBand* red = colors->GetRasterBand(3);

    const int palette_size = static_cast<int>(reduced.palette.size());
    GDALColorTable table(GPI_RGB);
    // The order matters: dithering needs the table that the median cut has filled, and is skipped
    // if that failed.
    if (GDALComputeMedianCutPCT(red, green, blue, nullptr, palette_size, &table, nullptr, nullptr) != CE_None ||
        GDALDitherRGB2PCT(red, green, blue, indexes->GetRasterBand(1), &table, nullptr, nullptr) != CE_None)
        throw general_error(CPLGetLastErrorMsg());

    // Cleared first, so that a table with fewer than 256 colours leaves no old entries behind it.
    reduced.palette = {};
    for (int i = 0; i < std::min(table.GetColorEntryCount(), palette_size); ++i) {
        const GDALColorEntry& entry = *table.GetColorEntry(i);
        reduced.palette[i] = {static_cast<std::uint8_t>(entry.c1), static_cast<std::uint8_t>(entry.c2),
                              static_cast<std::uint8_t>(entry.c3)};
    }
}

}  // namespace quorin
