// Render-style files.

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/safe_save.h"
#include "settings/styles/view_aspects.h"

namespace mesaform {
namespace {

constexpr std::string_view signature = "rsty";
// Version 1 is the layout of view_aspects::archive; lower numbers go to load_legacy().
constexpr int current_version = 1;

}  // namespace

void view_aspects::exchange_file(const quorin::pathspec& path, bool storing) {
    quorin::chunkfile file;
    if (storing) {
        // commit() is reached only when header and body were written without an exception.
        quorin::safe_save save(file, path);
        file.write_header(signature, current_version);
        store(file);
        save.commit();
        return;
    }

    file.open(path, "rb");
    const int version = file.read_header(signature);
    // A newer layout is unknown here, so it is refused before any of the body is read.
    if (version > current_version) throw quorin::bad_fileversion();
    if (version == current_version) {
        load(file);
    } else {
        load_legacy(file, {}, version);
    }
}

}  // namespace mesaform
