/*
 * Describes two elevation formats that GDAL reads and writes, each by passing its capabilities and
 * a GDAL driver name to the shared base class. Before an export the base is given a layout of one
 * band: the first format takes its sample type from its own parameters, the second has it fixed.
 * The second also refuses an output whose coordinate system lacks ground units.
 */
#include "formats/builtin/bt_format.h"

#include "formats/io/hf_dataset.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

constexpr double BT_void = -32768;

hf_format_info bt_info() {
    hf_format_info info = elevation_format(data_format_id::binary_terrain, "Binary Terrain",
                                           "Virtual Terrain Project's Binary Terrain", "*.bt", "bt");
    info.access = access_mode::read_write;
    info.written_void_value = BT_void;
    return info;
}

hf_format_info terragen_info() {
    const bool voids = false;
    hf_format_info info = elevation_format(data_format_id::terragen, "Terragen Terrain", "Terragen terrain",
                                           "*.ter;*.terrain", "ter", voids);
    info.access = access_mode::read_write;
    return info;
}

}  // namespace

std::string bt_write_params::description() const {
    return format_text("Pixel type: %s\n", std::string(gdal_type_name(static_cast<GDALDataType>(data_type))).c_str());
}

void bt_write_params::exchange_fields(payload_fields& fields) {
    // The base fields go first, so data_type follows them in the payload; changing the order would
    // change what stored parameters mean.
    hf_write_params::exchange_fields(fields);
    fields(data_type);
}

bt_format::bt_format() : GDAL_hf_format(bt_info(), "BT") {}

void bt_format::choose_output_layout(const hf_write_params* params, bool, gdal_output_layout& layout) const {
    // Null or another format's parameters make the cast give null, and the layout then falls back
    // to 32-bit floats.
    const auto* own = dynamic_cast<const bt_write_params*>(params);
    layout.data_type = own ? static_cast<GDALDataType>(own->data_type) : GDT_Float32;
    layout.band_count = 1;
}

terragen_hf_format::terragen_hf_format() : GDAL_hf_format(terragen_info(), "Terragen") {}

void terragen_hf_format::choose_output_layout(const hf_write_params*, bool, gdal_output_layout& layout) const {
    layout.data_type = GDT_Float32;
    layout.band_count = 1;
}

// The driver scales the terrain by the ground spacing of the georeference, which a raster system does not have: it
// would write a header that nothing can read, and only mention it.
void terragen_hf_format::check_output(const hf_dataset& output) const {
    // The null test comes first, so an output without a coordinate system is refused rather than
    // dereferenced.
    if (!output.coordsys || !output.coordsys->has_ground_coordinates())
        throw general_error("Terragen terrains need a coordinate system with ground units.");
}

}  // namespace quorin
