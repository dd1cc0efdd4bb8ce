// The formats that GDAL also writes for us, and how each turns its options into bands and creation options.

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "images/gdal/gdal_image_format.h"
#include "images/gdal/gdal_write_params.h"

namespace quorin {
namespace {

// Joins a parameter type to the GDAL format base, so that each struct below supplies just its
// description, its driver and, where needed, its creation_setup.
template <class Params>
using writable_format = format_with_params<Params, GDAL_image_format>;

constexpr access_mode read_write = access_mode::read_write;

// written_whole stays false, so a BMP is created by write_info and filled row by row.
struct BMP_image_format final : writable_format<BMP_write_params> {
    BMP_image_format()
        : format_with_params({.id = data_format_id::bmp,
                              .extension = "bmp",
                              .filter = "*.bmp",
                              .description = "Windows BMP",
                              .long_description = "Microsoft Windows Bitmap",
                              .access = read_write,
                              .has_palette = true},
                             {.name = "BMP"}) {}

    gdal_creation creation_setup(const image_write_params& params, pixel_layout, bool) const override {
        // With one band, write_info also stores the colour table.
        return {.color_bands = params.bpp == 8 ? 1 : 3};
    }
};

// Written by copying a whole dataset, since GDAL's GIF driver creates files that way.
struct GIF_image_format final : writable_format<GIF_write_params> {
    GIF_image_format()
        : format_with_params({.id = data_format_id::gif,
                              .extension = "gif",
                              .filter = "*.gif",
                              .description = "GIF",
                              .long_description = "Compuserve Graphics Interchange Format",
                              .access = read_write,
                              .has_palette = true},
                             {.name = "GIF", .written_whole = true}) {}

    gdal_creation creation_setup(const image_write_params&, pixel_layout, bool) const override {
        // Needs no look at the parameters, whose one valid depth is 8 bits.
        return {.color_bands = 1};
    }
};

// takes_color_table is false because a JPEG file can't hold a palette; commit passes this on to
// the source it builds.
struct JPEG_image_format final : writable_format<JPEG_write_params> {
    JPEG_image_format()
        : format_with_params({.id = data_format_id::jpeg,
                              .extension = "jpg",
                              .filter = "*.jpg;*.jpeg;*.jpe;*.jfif;*.jfi",
                              .description = "JPEG bitmap",
                              .long_description = "Joint Photographics Expert Group bitmap",
                              .access = read_write},
                             {.name = "JPEG", .written_whole = true, .takes_color_table = false}) {}

    gdal_creation creation_setup(const image_write_params& params, pixel_layout layout, bool) const override {
        // The parameters allow 0 to 100, but lower values are raised to this: a quality of 5 is
        // sent as "10", while 75 stays "75".
        constexpr int lowest_quality_of_driver = 10;
        if (layout == pixel_layout::indexed8) throw invalid_argument();  // the indexes would be taken for greys
        // Casting a reference throws std::bad_cast if the parameters are of another format.
        const auto& jpeg = dynamic_cast<const JPEG_write_params&>(params);
        return {.color_bands = params.bpp == 24 ? 3 : 1,
                .options = {{"QUALITY", std::to_string(std::max(jpeg.quality, lowest_quality_of_driver))},
                            {"PROGRESSIVE", jpeg.progressive ? "TRUE" : "FALSE"}}};
    }
};

struct PNG_image_format final : writable_format<PNG_write_params> {
    PNG_image_format()
        : format_with_params({.id = data_format_id::png,
                              .extension = "png",
                              .filter = "*.png",
                              .description = "PNG bitmap",
                              .long_description = "Portable Network Graphics",
                              .access = read_write,
                              .has_alpha = true,
                              .has_palette = true},
                             {.name = "PNG", .written_whole = true}) {}

    // The picture's layout counts as well as the chosen depth, because 16 bits make sense for grey
    // alone.
    gdal_creation creation_setup(const image_write_params& params, pixel_layout layout,
                                 bool with_alpha) const override {
        const bool is_deep_grey = layout == pixel_layout::grey_f || layout == pixel_layout::grey16;
        // An RGB picture with 16 bits chosen is written with 24, as three byte bands. A grey16 or
        // grey_f picture keeps 16 and gets one band of words.
        const int bpp = params.bpp == 16 && !is_deep_grey ? 24 : params.bpp;
        return {.color_bands = bpp == 24 ? 3 : 1,
                .alpha_band = with_alpha && (bpp == 16 || bpp == 24),
                .word_samples = bpp == 16};
    }
};

// Has no creation_setup here: the default of three byte bands without options fits the 24 bits
// that its parameters require. GDAL's driver for this family is called PNM, so the name differs
// from the extension.
struct PPM_image_format final : writable_format<PPM_write_params> {
    PPM_image_format()
        : format_with_params({.id = data_format_id::ppm,
                              .extension = "ppm",
                              .filter = "*.ppm",
                              .description = "PPM bitmap",
                              .long_description = "Netpbm portable color pixmap",
                              .access = read_write},
                             {.name = "PNM", .written_whole = true}) {}
};

// No world file is wanted, since GeoTIFF keeps the georeference in its own tags.
struct TIFF_image_format final : writable_format<TIFF_write_params> {
    TIFF_image_format()
        : format_with_params({.id = data_format_id::tiff,
                              .extension = "tif",
                              .filter = "*.tif;*.tiff",
                              .description = "TIFF/GeoTIFF",
                              .long_description = "Tagged Image File Format (possibly georeferenced)",
                              .access = read_write,
                              .has_alpha = true,
                              .has_palette = true},
                             {.name = "GTiff", .written_whole = true, .wants_world_file = false}) {}

    // Compression and interleaving are sent for every file. For 8 bits with alpha and LZW the
    // result is one colour band, one alpha band and the options COMPRESS=LZW, INTERLEAVE and
    // ALPHA=YES.
    gdal_creation creation_setup(const image_write_params& params, pixel_layout, bool with_alpha) const override {
        const auto& tiff = dynamic_cast<const TIFF_write_params&>(params);
        gdal_creation creation{.color_bands = params.bpp == 8 ? 1 : 3,
                               .alpha_band = with_alpha,
                               .options = {{"COMPRESS", names_of(tiff.compression).for_gdal},
                                           {"INTERLEAVE", tiff.planar ? "BAND" : "PIXEL"}}};
        // JPEG_QUALITY matters to this compression alone. The parameters allow 0, which is raised
        // to 1.
        if (tiff.compression == tiff_compression::jpeg)
            creation.options["JPEG_QUALITY"] = std::to_string(std::max(tiff.jpeg_quality, 1));
        // Without this option GDAL wouldn't mark the extra band of a grey TIFF as alpha.
        if (with_alpha && creation.color_bands == 1) creation.options["ALPHA"] = "YES";
        return creation;
    }
};

// The driver takes only names like ABCDEF01.gen, and needs a geotransform.
struct ADRG_image_format final : writable_format<ADRG_write_params> {
    // Leaves written_whole false, so rows go through store_tile, and uses the default creation of
    // three byte bands.
    ADRG_image_format()
        : format_with_params({.id = data_format_id::adrg,
                              .extension = "gen",
                              .filter = "*.gen;*.thf",
                              .description = "ADRG image",
                              .long_description = "ARC Digitized Raster Graphics",
                              .access = read_write},
                             {.name = "ADRG"}) {}
};

// Each type needs a default constructor and must derive from image_format. The fold over the comma
// runs from left to right, so the list keeps the order of the template arguments.
template <class... Formats>
image_format_list list_of() {
    image_format_list list;
    (list.push_back(std::make_unique<Formats>()), ...);
    return list;
}

}  // namespace

// Each call makes new objects that the caller owns. A new writable format has to be added to this
// list to be offered.
image_format_list writable_gdal_formats() {
    return list_of<BMP_image_format, GIF_image_format, JPEG_image_format, PNG_image_format, PPM_image_format,
                   TIFF_image_format, ADRG_image_format>();
}

}  // namespace quorin
