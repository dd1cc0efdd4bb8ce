// The brushes' preferences, prefs_brushes.dat, read as the tool manager starts and put to use.

#include "foundation/files/folders.h"
#include "fuzz_input.h"
#include "tools/brushes/brush_tool.h"
#include "tools/tool_manager.h"

namespace {

// The seed comes from the tool manager's own writer: a manager that has just started stores its
// brushes, and the file is copied out of the user's folder.
void write_seeds(const std::filesystem::path& folder) {
    mesaform::tool_manager tools;
    tools.init(nullptr);
    tools.write_brush_prefs();
    tools.shutdown();
    std::filesystem::copy_file(quorin::user_file("prefs_brushes.dat").native(), folder / "default.dat");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The manager looks for its preferences in the user's folder, so the input must be there
    // before init, in place of the previous one.
    fuzz::copy_over(fuzz::input_file("prefs_brushes.dat", fuzz::input(data, size)),
                    quorin::user_file("prefs_brushes.dat").native());
    fuzz::read([&] {
        mesaform::tool_manager tools;
        tools.init(nullptr);
        for (const auto& each : tools.all()) {
            const auto* brush = dynamic_cast<const mesaform::brush_tool*>(each.get());
            if (!brush) continue;
            MSF_DEVICE_STATE device{};
            device.pressure = 0.5f;
            brush->brush_data.pressure().apply(device);
            brush->brush_data.min_size_px(40);
        }
        // Not reached when init or a brush throws: the error leaves the lambda, and just the
        // manager's destructor runs.
        tools.shutdown();
    });
    return 0;
}
