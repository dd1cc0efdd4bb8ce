/*
 * Reads and writes the document file. read_document first asks the user about a read-only or very
 * large file, then chooses a reader by the leading bytes: the signature and version byte lead to
 * the chunk items or the legacy layout, and anything else must be a Terragen terrain. The readers
 * write straight into the caller's state and settings, and elevations that are not finite are
 * replaced afterwards. A failed read is shown to the user here and leaves as an archive_error.
 * Writing goes through a safe_save that is committed once the last item is out.
 */
#include "document/file/doc_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "document/doc_settings.h"
#include "document/doc_state.h"
#include "document/document_hooks.h"
#include "document/file/doc_items.h"
#include "document/hf_memory_size.h"
#include "foundation/app_identity.h"
#include "foundation/archive/chunkfile.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/safe_save.h"
#include "foundation/logging/command_log.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/number_text.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"

namespace mesaform {
namespace {

using reason = archive_error::reason;

const char* text_of(reason why) {
    switch (why) {
        case reason::read_only: return "Failed to open document: the file is read-only.";
        case reason::bad_schema: return "Failed to open document: unexpected file format.";
        case reason::generic: break;
    }
    return "Failed to open document.";
}

// Declining is an exception, so it leaves the whole read from whatever depth; read_document passes
// it on without a second message.
void confirm(const std::string& question, reason if_declined = reason::generic) {
    if (quorin::ask_question(question, quorin::question_kind::yes_no) != quorin::answer::yes) {
        throw archive_error(if_declined);
    }
}

void confirm_if_read_only(const quorin::pathspec& path) {
    // AT_EACCESS asks for the effective user, whose rights decide whether an open succeeds. A file
    // that cannot be read at all gets no question here, since opening it will fail anyway.
    const auto may = [&](int use) { return faccessat(AT_FDCWD, path.native().c_str(), use, AT_EACCESS) == 0; };
    if (!may(R_OK) || may(W_OK)) return;
    confirm(
        "The document you have selected is read-only. If you choose to open it, any changes you make can only be "
        "saved by saving under a different filename.\n\nOpen the file anyway?",
        reason::read_only);
}

void confirm_if_large(const quorin::diskfile& file) {
    // The grid's size is not known before reading, so the file is taken for a square of bare
    // floats: 64 MB holds 16,777,216 of them, which gives 4096 by 4096.
    const int side = quorin::to_int<int>(std::sqrt(file.length() / sizeof(float)));
    const hf_memory_size size = format_hf_memory_size(side, side);
    if (!size.too_large) return;
    confirm("The document you have selected is very large\n(" + size.on_disk + " on disk, " + size.in_memory +
            " when loaded).\n\nOpen the file anyway?");
}

// If so, the file stands behind it.
bool begins_with(quorin::diskfile& file, std::string_view signature) {
    file.rewind();
    // The length is tested first, so a file shorter than the signature answers false without a
    // read past its end.
    return file.length() >= std::ssize(signature) && file.read_bytes(signature.size()) == signature;
}

void read_terragen_document(quorin::diskfile& file, const quorin::pathspec& path, doc_state& state) {
    const auto& read_terragen = document_hooks().read_terragen;
    // This is the last format tried, so a file that is not Terragen either is refused as a bad
    // file type, as is a terrain when no reader is hooked in.
    if (!begins_with(file, "TERRAGENTERRAIN") || !read_terragen) throw quorin::bad_filetype();
    confirm("The file \"" + std::string(path.file_name()) +
            "\" is a Terragen terrain.\n\nIf you later save it, it will be saved in " + program_name() +
            " format. To save it in Terragen format, use the \"File, Export...\" command.\n\nContinue opening the "
            "file?");
    // The hook takes the path and not this open file, so our handle is closed before it starts.
    file.close();

    const quorin::wait_cursor hourglass;
    const status_busy_scope busy("Reading Terragen file", {.cancellable = true, .repaint = true});
    read_terragen(path, state, busy.reporter());
    state.hf.update_range_quietly();
}

// Repaints, flights and commands convert these texts each time they need the number, so one that does not convert
// would raise its error at every one of them. It is refused here, as the limits are when they are applied; the volume
// floor is a depth beneath the lowest post while it is relative.
void refuse_unconvertible_measures(const doc_state& state, const doc_settings& settings) {
    elev_measure clearance = settings.stay_above.clearance;
    clearance.mapping = state.elevation_mapping();  // the settings are bound to the document's mapping until it is read
    const struct {
        const char* what;
        const elev_measure& measure;
        bool is_difference;
    } stored[] = {
        {"water level", state.water.main_elev, false},
        {"elevation for floating selections", state.float_options.elev, false},
        {"clearance above the ground", clearance, true},
        {"volume floor", state.elev_limits.vf, state.elev_limits.vfr},
    };
    for (const auto& item : stored) {
        // The conversion is run only to see whether it is refused; its number is dropped. A
        // difference goes through to_raw_span and an elevation through to_raw, so each text is
        // tested as the kind of measure it is.
        const auto refused =
            quorin::refusal_of([&item] { item.is_difference ? item.measure.to_raw_span() : item.measure.to_raw(); });
        if (!refused) continue;
        throw quorin::general_error("The " + std::string(item.what) + " \"" + item.measure.text +
                                    "\" of this document cannot be read: " + *refused);
    }
}

void read_items(quorin::chunkfile& file, doc_state& state, doc_settings& settings) {
    file.rewind();
    const int version = file.read_header(document_signature);
    const bool is_current = version == document_version;
    // Stands between the header and the first item, as the check needs a header just read, and a
    // cut file is thus refused before it changes the state or settings.
    refuse_cut_document(file);

    const status_busy_scope busy(state.hf.progress(),
                                 is_current ? "Opening document..." : "Opening older version document...",
                                 {.cancellable = true});
    exchange_document_items(quorin::archiver(false, file), state, settings);
    // A new coordinate system applies the limits that were read; a file without one keeps the document's, and its
    // limits, which hold there as well, must be applied (or refused) all the same.
    state.cache_elev_limits();
    refuse_unconvertible_measures(state, settings);
}

void read_any_version(quorin::chunkfile& file, const quorin::pathspec& path, doc_state& state, doc_settings& settings) {
    if (!begins_with(file, document_signature)) return read_terragen_document(file, path, state);
    // The signature test left the file just behind the signature, where the version byte stands.
    // Above 7 is refused, 0 to 2 go to the legacy reader, which continues from here, and 3 to 7 go
    // to read_items, which rewinds and reads the header again.
    const int version = file.read_byte();
    if (version > document_version) {
        // Reported on the spot because read_document rethrows an archive_error in silence; thrown
        // as it is, bad_fileversion would lose the bad_schema cause.
        quorin::report_exception(quorin::bad_fileversion());
        throw archive_error(reason::bad_schema);
    }
    if (version < first_chunked_version) return read_legacy_document(file, version, state);
    read_items(file, state, settings);
}

void report_filled_elevations(std::size_t filled) {
    if (filled == 0) return;
    const bool one = filled == 1;
    quorin::message_box(quorin::format_number(static_cast<double>(filled), 0, ',') + (one ? " post" : " posts") +
                            " of the document had no valid elevation (not a number, or infinite) and " +
                            (one ? "was" : "were") + " given the lowest elevation of the others.",
                        quorin::message_kind::warning);
}

}  // namespace

void refuse_cut_document(quorin::chunkfile& file) {
    if (file.is_cut_short()) throw quorin::unexpected_eof();
}

std::size_t fill_non_finite_elevations(quorin::heightfield& hf) {
    const std::span<float> posts = hf.elevations();
    const auto is_damaged = [](float elevation) { return !std::isfinite(elevation); };
    const auto damaged = static_cast<std::size_t>(std::ranges::count_if(posts, is_damaged));
    if (damaged == 0) return 0;

    // Starts at infinity so that any finite post replaces it; if it is still infinite after the
    // loop, no post was finite and the fill is 0. Posts of 5, NaN, 3 and infinity become 5, 3, 3
    // and 3, and the answer is 2.
    float lowest = std::numeric_limits<float>::infinity();
    for (const float elevation : posts) {
        if (!is_damaged(elevation)) lowest = std::min(lowest, elevation);
    }
    std::ranges::replace_if(posts, is_damaged, std::isfinite(lowest) ? lowest : 0.0f);
    // The range must follow the new values; it is skipped when nothing was damaged, since the
    // readers' range then still holds.
    hf.update_range_quietly();
    return damaged;
}

archive_error::archive_error(reason why) : exception({text_of(why)}), cause_(why) {}

bool read_document(const quorin::pathspec& path, doc_state& state, doc_settings& settings) {
    try {
        confirm_if_read_only(path);
        quorin::chunkfile file(path, "rb");
        confirm_if_large(file);
        quorin::command_log().write_message("Reading document %s\n", path.c_str());
        // An empty file is not an error: state and settings are untouched, and false tells the
        // caller so.
        if (file.length() == 0) return false;

        read_any_version(file, path, state, settings);
        if (!state.hf.has_elevations()) throw quorin::invalid_hf();
        report_filled_elevations(fill_non_finite_elevations(state.hf));
        return true;
    } catch (const archive_error&) {
        // Must stand before the general handler, which would report it again and replace its cause
        // with generic.
        throw;
    } catch (...) {
        quorin::report_current_exception();
        throw archive_error();
    }
}

void write_document(const quorin::pathspec& path, doc_state& state, doc_settings& settings) {
    quorin::command_log().write_message("Writing document %s\n", path.c_str());
    const quorin::wait_cursor hourglass;
    quorin::chunkfile file;
    // Declared after the file, so it is destroyed first, while the file it refers to still exists.
    quorin::safe_save save(file, path);
    file.write_header(document_signature, document_version);
    // Must be paired with put_last_item below: a file that announces a last item but does not hold
    // it is what refuse_cut_document turns away.
    file.announce_last_item();
    exchange_document_items(quorin::archiver(true, file), state, settings);
    file.put_last_item();
    // Reached only when every item was written; an exception on the way skips it.
    save.commit();
}

}  // namespace mesaform
