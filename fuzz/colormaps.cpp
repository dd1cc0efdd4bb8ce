// Colour-map definition files (colormaps.txt, colormaps_user.txt).

#include "fuzz_input.h"
#include "images/color_maps/colormap.h"
#include "settings/colormap_files.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // With no seed writer given, a run that asks for seeds just creates the folder and ends.
    fuzz::start(argc, argv, fuzz::application_kind::widgets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("colormaps_user.txt", fuzz::input(data, size));
    // Made anew for each input, so that maps from one never meet those of the next.
    std::vector<quorin::colormap> maps;
    fuzz::read([&] { mesaform::parse_colormap_file(quorin::pathspec(path), maps); });
    return 0;
}
