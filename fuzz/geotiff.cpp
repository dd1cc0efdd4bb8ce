// GeoTIFF files read through GDAL, as an import reads them: the header, the georeference that we make of it, and the
// posts of a corner.

#include "document/doc_state.h"
#include "formats/gdal/gdal_hf_formats.h"
#include "formats/io/hf_dataset.h"
#include "formats/io/hf_io_ref.h"
#include "formats/io/msfdoc_dataset.h"
#include "fuzz_input.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "georef/units/unit.h"

namespace {

void write_seeds(const std::filesystem::path& folder) {
    mesaform::doc_state state;
    state.hf.resize(5, 4);
    state.hf.post(3, 2) = 12;
    state.selection.reset_to_heightfield();
    quorin::local_hf_coordsys local;
    local.enable_elevation_mapping(true);
    local.elevation()->set_units(quorin::measurement::find_unit("m"));
    state.set_coordsys(local);
    mesaform::export_document_heightfield(
        state, quorin::hf_output_ref((folder / "local.tif").string(), quorin::data_format_id::tiff));

    // In UTM zone 10, with posts 30 m apart.
    quorin::dem_coordsys system;
    system.set_utm_zone(10);
    system.set_raster_size(state.hf.size());
    system.set_geotransform({500015, 30, 0, 4999985, 0, -30});
    system.enable_elevation_mapping(true);
    system.elevation()->set_units(quorin::measurement::find_unit("m"));
    state.set_coordsys(system);
    mesaform::export_document_heightfield(
        state, quorin::hf_output_ref((folder / "utm.tif").string(), quorin::data_format_id::tiff));

    // The writer puts a world file beside each; the georeference inside the file is what is fuzzed.
    std::filesystem::remove(folder / "local.wld");
    std::filesystem::remove(folder / "utm.wld");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::read_heightfield<quorin::GeoTIFF_hf_format>(fuzz::input_file("input.tif", fuzz::input(data, size)));
    return 0;
}
