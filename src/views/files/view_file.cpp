/*
 * Saves a view's set-up to a file and restores it, passing through a view_settings record both
 * ways. Writing commits a safe save before the view is given its new file and marked unmodified.
 * Reading checks the version and completeness, fills the record from the view, loads the file over
 * it, and changes the view only once loading has succeeded. The initial read tries the file beside
 * the document, then the default.
 */
#include "views/files/view_file.h"

#include "document/doc.h"
#include "foundation/app_identity.h"
#include "foundation/archive/chunkfile.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/files/safe_save.h"
#include "foundation/text/format_text.h"
#include "views/files/view_settings.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::pathspec;

constexpr std::string_view signature = "mvvw";
constexpr int current_version = 2;

}  // namespace

void write_view_file(view& source, const pathspec& path) {
    view_settings settings;
    settings.take_from(source);

    quorin::chunkfile file;
    quorin::safe_save save(file, path);
    file.write_header(signature, current_version);
    file.announce_last_item();
    settings.store(file);
    file.put_last_item();
    save.commit();

    source.set_view_file(path);
    source.mark_modified(false);
}

bool read_view_file(view& target, const pathspec& path) {
    quorin::chunkfile file(path, "rb");
    const int version = file.read_header(signature);
    // Comes before the cut-short test, so a version 3 file gets this message rather than an
    // exception. Versions 0 and 1 go on to the legacy reader.
    if (version > current_version) {
        quorin::report_error(
            quorin::format_text("This view file was saved with a version of %s more recent than the one you are using.",
                                program_name().c_str()));
        return false;
    }
    if (file.is_cut_short()) throw quorin::unexpected_eof();

    const bool is_legacy = version < current_version;
    view_settings settings;
    settings.take_from(target);
    if (is_legacy) {
        settings.read_legacy_view_file(file);
    } else {
        settings.load(file);
    }
    file.close();

    settings.apply_to(target);
    if (is_legacy) target.mark_modified(false);
    return true;
}

bool set_view_to_file(view& target, const pathspec& path) {
    if (!read_view_file(target, path)) return false;
    target.set_view_file(path);
    return true;
}

bool read_initial_view_file(view& target) {
    if (const pathspec& document_path = target.document().path(); !document_path.empty()) {
        const pathspec own = document_path.with_extension(view_file_extension);
        // An existing file beside the document decides the result: if it is refused, the default
        // is not tried.
        if (own.exists()) return set_view_to_file(target, own);
    }
    const pathspec fallback = quorin::user_or_app_file("default.mvw");
    // Calls read_view_file directly, so the default does not become the view's own file, and
    // saving does not inherit its path from here.
    return fallback.exists() && read_view_file(target, fallback);
}

}  // namespace mesaform
