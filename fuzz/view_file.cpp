// View files (*.mvw), as read_view_file reads them before it applies them to a view, and as write_view_file writes
// them.

#include "foundation/archive/chunkfile.h"
#include "fuzz_input.h"
#include "views/files/view_settings.h"

namespace {

constexpr std::string_view signature = "mvvw";

void write_seeds(const std::filesystem::path& folder) {
    mesaform::view_settings settings;
    settings.shapes_file = quorin::pathspec("shapes.msl");
    quorin::chunkfile file((folder / "default.mvw").string(), "wb");
    file.write_header(signature, 2);
    file.announce_last_item();
    settings.store(file);
    file.put_last_item();
    file.close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("input.mvw", fuzz::input(data, size));
    fuzz::read([&] {
        quorin::chunkfile file(path, "rb");
        const int version = file.read_header(signature);
        if (version > 2 || file.is_cut_short()) return;
        mesaform::view_settings settings;
        if (version < 2) {
            settings.read_legacy_view_file(file);
        } else {
            settings.load(file);
        }
        file.close();

        // What was read must write as a file that reads again: the view saves it, and opens it later.
        const std::string again_path = fuzz::input_file("again.mvw", {});
        quorin::chunkfile written(again_path, "wb");
        written.write_header(signature, 2);
        written.announce_last_item();
        settings.store(written);
        written.put_last_item();
        written.close();
        try {
            quorin::chunkfile reread(again_path, "rb");
            reread.read_header(signature);
            if (reread.is_cut_short()) __builtin_trap();
            mesaform::view_settings again;
            again.load(reread);
        } catch (...) {
            __builtin_trap();
        }
    });
    return 0;
}
