/*
 * Describes each format to the program and ties it to the GDAL driver that serves it. Most classes
 * are no more than a constructor that fills in an hf_format_info; the helpers above them start
 * from elevation_format and change the fields in which their format differs. The two formats
 * declared read_write also choose the layout of their output, which fixes the data type and band
 * count before a file is made.
 */
#include "formats/gdal/gdal_hf_formats.h"

#include "formats/gdal/mesaform_driver.h"

namespace quorin {
namespace {

// Fits the 16-bit signed samples that choose_output_layout asks for, whose lowest value is -32768.
constexpr double DTED_void = -32767;

hf_format_info DTED_info() {
    hf_format_info info = elevation_format(data_format_id::dted, "DTED", "Military Digital Terrain Elevation Data",
                                           "*.dte;*.dt0;*.dt1;*.dt2", "dte");
    info.access = access_mode::read_write;
    info.written_void_value = DTED_void;
    return info;
}

hf_format_info ArcInfoASCII_info() {
    hf_format_info info = elevation_format(data_format_id::arcinfo_ascii, "Arc/Info ASCII Grid",
                                           "Arc/Info simple text-encoded elevation model", "*.asc;*.grd", "asc");
    info.has_elev_coordsys = false;  // so its heights are laid onto the span that the user picks
    return info;
}

// Passes false for voids, and replaces the real_only unit category that elevation_format sets.
hf_format_info WCS_info() {
    hf_format_info info =
        elevation_format(data_format_id::ogc_wcs, "OGC WCS", "OGC Web Coverage Service", "*.xml", "xml", false);
    info.elev_unit_category = unit_category::undefined;
    return info;
}

// Filled in directly, as access and unit category both differ from what elevation_format gives.
// Fields not named here, has_void_value among them, keep the defaults of hf_format_info.
hf_format_info mesaform_info() {
    return {.id = data_format_id::mesaform,
            .extension = "ter",
            .file_patterns = "*.ter",
            .name = "Mesaform",
            .description = "Quorin Mesaform document",
            .access = access_mode::read_write,
            .elev_unit_category = unit_category::real_unless_pixels,
            .has_elev_coordsys = true};
}

}  // namespace

// The last argument marks the driver as one that can only copy a whole dataset.
DTEDformat::DTEDformat() : GDAL_hf_format(DTED_info(), "DTED", true) {}

void DTEDformat::choose_output_layout(const hf_write_params*, bool, gdal_output_layout& layout) const {
    layout.data_type = GDT_Int16;
    layout.band_count = 1;
}

// The driver cuts a raster that is not a whole cell to the nearest one, and only says so.
bool DTEDformat::warning_is_failure(std::string_view message) const {
    // Matches a part of the message, so text around it does no harm, but the part must agree with
    // GDAL's wording to the letter. If the wording differed, a cut raster would pass as written.
    return message.find("The source does not appear to be a properly formatted cell.") != std::string_view::npos;
}

usgsSDTSformat::usgsSDTSformat()
    : GDAL_hf_format(elevation_format(data_format_id::usgs_sdts, "USGS SDTS",
                                      "United States Geological Survey Spatial\u00A0Data\u00A0Transfer\u00A0Standard",
                                      "*catd.ddf", "ddf"),
                     "SDTS") {}

ArcInfoASCIIformat::ArcInfoASCIIformat() : GDAL_hf_format(ArcInfoASCII_info(), "AAIGrid") {}

ArcInfoBinaryFormat::ArcInfoBinaryFormat()
    : GDAL_hf_format(elevation_format(data_format_id::arcinfo_binary, "Arc/Info Binary Grid",
                                      "Arc/Info simple binary-encoded elevation model", "*.adf;*.hdr;*.flt", "adf"),
                     "AIG") {}

GeoTIFF_hf_format::GeoTIFF_hf_format()
    : GDAL_hf_format(elevation_format(data_format_id::tiff, "GeoTIFF", "Georeferenced Tagged Image File Format",
                                      "*.tif;*.tiff", "tif"),
                     "GTiff") {}

JDEM_hf_format::JDEM_hf_format()
    : GDAL_hf_format(elevation_format(data_format_id::jdem, "JDEM",
                                      "Japanese Geographic Survey Institute\u00A0Digital\u00A0Elevation\u00A0Model",
                                      "*.mem", "mem"),
                     "JDEM") {}

WCS_hf_format::WCS_hf_format() : GDAL_hf_format(WCS_info(), "WCS") {}

mesaform_format::mesaform_format() : GDAL_hf_format(mesaform_info(), "Mesaform") {
    // Registration happens once per process, so a second instance of this format adds no second
    // driver.
    register_mesaform_driver();
}

void mesaform_format::choose_output_layout(const hf_write_params*, bool, gdal_output_layout& layout) const {
    // The driver's create function accepts just this type and a single band; another choice would
    // end in its CPLE_NotSupported error.
    layout.data_type = GDT_Float32;
    layout.band_count = 1;
    // The driver writes through safe_save and commits as its last step, when the dataset is
    // closed.
    layout.replaces_old_file = true;
}

}  // namespace quorin
