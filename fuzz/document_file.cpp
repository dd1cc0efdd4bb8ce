// Document files (*.ter) of every version, and Terragen terrains.

#include "document/doc.h"
#include "fuzz_input.h"

namespace {

std::string word_bytes(std::initializer_list<std::int32_t> words) {
    return {reinterpret_cast<const char*>(words.begin()), words.size() * sizeof(std::int32_t)};
}

void write_seeds(const std::filesystem::path& folder) {
    mesaform::doc document;
    document.hf.post(3, 4) = 12;
    document.save_as((folder / "new.ter").string());

    // The raw layout before chunk files: version, size, 56 bytes of settings, then 16.16 posts by columns.
    const std::string raw = "trrn\2" + word_bytes({3, 2}) + std::string(56, '\0') + word_bytes({1, 2, 3, 4, 5, 6});
    std::ofstream(folder / "raw.ter", std::ios::binary) << raw;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("input.ter", fuzz::input(data, size));
    fuzz::read([&] {
        mesaform::doc document;
        document.open(path);
    });
    return 0;
}
