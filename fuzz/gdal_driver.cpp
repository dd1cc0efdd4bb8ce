// Documents read through our own GDAL driver, as an import or an export's source reads them.

#include "document/doc.h"
#include "formats/gdal/gdal_hf_formats.h"
#include "formats/io/hf_dataset.h"
#include "fuzz_input.h"

namespace {

void write_seeds(const std::filesystem::path& folder) {
    mesaform::doc document;
    document.hf.post(3, 4) = 12;
    document.save_as((folder / "new.ter").string());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::read_heightfield<quorin::mesaform_format>(fuzz::input_file("input.ter", fuzz::input(data, size)));
    return 0;
}
