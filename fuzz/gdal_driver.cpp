// Documents read through our own GDAL driver, as an import or an export's source reads them.

#include "document/doc.h"
#include "formats/gdal/gdal_hf_formats.h"
#include "formats/io/hf_dataset.h"
#include "fuzz_input.h"

namespace {

// A grid of many posts may rightly be promised by a small file; reading all of it tells nothing more than a corner.
constexpr std::size_t most_posts_read = std::size_t{1} << 20;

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
    const std::string path = fuzz::input_file("input.ter", fuzz::input(data, size));
    fuzz::read([&] {
        quorin::mesaform_format format;
        auto grid = format.open(path);
        grid->open(false);
        grid->read_info();
        quorin::int_rect area = grid->window;
        if (area.cell_count() > most_posts_read) area.bottom = area.top;
        std::vector<float> posts(area.cell_count());
        grid->read_area(area, std::span(posts));
    });
    return 0;
}
