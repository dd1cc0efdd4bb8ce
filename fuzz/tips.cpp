// The tips file, tips.txt, as the Tip of the Day box opens it and shows the next tip.

#include "foundation/files/pathspec.h"
#include "fuzz_input.h"
#include "ui/dialogs/tip_of_the_day_dialog.h"

namespace {

void write_seeds(const std::filesystem::path& folder) {
    std::ofstream(folder / "tips.txt", std::ios::binary) << "; notes\r\nFirst tip.\r\n\r\n indented\n\ttabbed\nSecond\n"
                                                         << "caf\xe9\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = fuzz::input_file("tips.txt", fuzz::input(data, size));
    fuzz::read([&] { quorin::tip_of_the_day_dialog shown{quorin::pathspec(path.parent_path().string())}; });
    return 0;
}
