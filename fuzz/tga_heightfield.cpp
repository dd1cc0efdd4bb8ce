// Targa pictures read as heightfields.

#include "formats/builtin/tga_hf_format.h"
#include "fuzz_input.h"

namespace {

// Three by two: an uncoded grey picture and a run-length coded 16-bit one.
void write_seeds(const std::filesystem::path& folder) {
    using namespace std::string_literals;
    // Makes the 18 bytes of a Targa header, with 3 and 2 as width and height, low byte first. The
    // s suffix keeps the zero bytes, at which a plain C string would end.
    const auto header = [](int type, int depth, int descriptor) {
        return "\0\0"s + char(type) + "\0\0\0\0\0\0\0\0\0\3\0\2\0"s + char(depth) + char(descriptor);
    };
    std::ofstream(folder / "grey.tga", std::ios::binary) << header(3, 8, 0x20) << "\1\2\3\4\5\6"s;
    // 0x82 repeats one two-byte pixel three times, and 0x02 announces three pixels written out:
    // six in all, for three by two.
    std::ofstream(folder / "coded.tga", std::ios::binary) << header(10, 16, 0) << "\x82\x01\x7c"s
                                                          << "\x00\x02\x00\x03\x00\x04\x00"s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::read_heightfield<quorin::TGA_hf_format>(fuzz::input_file("input.tga", fuzz::input(data, size)));
    return 0;
}
