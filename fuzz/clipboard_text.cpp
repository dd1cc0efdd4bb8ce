// Text on the clipboard as a heightfield: tab-separated numbers, from whatever program put them there.

#include "fuzz_input.h"
#include "heightfield/heightfield.h"
#include "heightfield/io/text_hf.h"
#include "heightfield/masks/mask_map16.h"

namespace {

void write_seeds(const std::filesystem::path& folder) {
    // The last field is empty: the tab after the 3 opens a second column with no number in it.
    std::ofstream(folder / "two_by_two", std::ios::binary) << "1\t2\r\n3\t";
    // Rows of four, one and three fields, with empty ones among them and both kinds of line end.
    std::ofstream(folder / "ragged", std::ios::binary) << "1.5\t-2e3\t\t4\n5\n\t\t7.25\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::none, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view covers the fuzzer's own bytes, with no terminating zero, so the parser must stop at
    // its length.
    const std::string_view text = fuzz::as_text(fuzz::input(data, size));
    fuzz::read([&] {
        quorin::heightfield grid;
        quorin::mask_map16 given;
        quorin::load_text(grid, text, 1, given);
    });
    return 0;
}
