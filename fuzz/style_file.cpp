// Render-style files (*.mrs).

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "fuzz_input.h"
#include "settings/styles/view_aspects.h"

namespace {

// Reads each input as a style file into a new view_aspects. One function, exchange_file, serves
// both directions and its flag chooses: true writes the seed from a default style, false reads the
// input.
void write_seeds(const std::filesystem::path& folder) {
    mesaform::view_aspects style;
    style.exchange_file(quorin::pathspec((folder / "default.mrs").string()), true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("input.mrs", fuzz::input(data, size));
    fuzz::read([&] {
        mesaform::view_aspects style;
        style.exchange_file(quorin::pathspec(path), false);
    });
    return 0;
}
