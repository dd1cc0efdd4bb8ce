// prefs.dat, read as at start-up.

#include "settings/prefs_file.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "fuzz_input.h"
#include "settings/prefs.h"

namespace {

// Each input replaces prefs.dat among the user's files and is loaded into the preferences object,
// which the whole process shares. The seeds come from the program's own writer, first with the
// preferences as they stand, then with some of them changed. The changes are taken back
// afterwards, so that they do not outlive the seeds.
void write_seeds(const std::filesystem::path& folder) {
    mesaform::write_prefs_file();
    std::filesystem::copy_file(quorin::user_file("prefs.dat").native(), folder / "default.dat");

    // Navigation keys moved about, tool keys beside them, and the map's navigation and measures changed.
    mesaform::prefs& changed = mesaform::preferences();
    changed.navigation_keys.key_of(quorin::flight_action::turn_left) = 'J';
    changed.navigation_keys.key_of(quorin::flight_action::move_up) = quorin::keys::none;
    changed.tool_keys.add_binding({3, 'K'});
    changed.map_navigation.right = 90;
    mesaform::write_prefs_file();
    std::filesystem::copy_file(quorin::user_file("prefs.dat").native(), folder / "navigation.dat");
    changed = {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = quorin::user_file("prefs.dat").native();
    fuzz::copy_over(fuzz::input_file("prefs.dat", fuzz::input(data, size)), path);
    // Without this, a setting that the file leaves alone would keep its value from the input
    // before, and a result might not repeat from its input alone.
    mesaform::preferences() = {};
    fuzz::read([&] {
        quorin::diskfile log(quorin::user_file("startup.log"), "wb");
        mesaform::load_prefs_file(log);
    });
    return 0;
}
