/*
 * Loads and saves the preferences file, which has a signature and a version ahead of its contents.
 * Both directions go through exchange_contents, which covers the preferences record and the user's
 * elevations. Loading writes a new file when none is found, and keeps the defaults when the file's
 * version is newer than this program knows. Saving leaves such a newer file alone.
 */
#include "settings/prefs_file.h"

#include <cstdint>
#include <string>

#include "foundation/app_identity.h"
#include "foundation/archive/chunkfile.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/folders.h"
#include "foundation/files/safe_save.h"
#include "foundation/memory/copy_memory.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "settings/prefs.h"
#include "settings/user_elevs.h"

namespace mesaform {
namespace {

constexpr char file_name[] = "prefs.dat";
constexpr std::string_view signature = "mprf";
// Files of version 1 or 2 are read and may be overwritten; one of version 3 is neither read nor
// replaced.
constexpr int current_version = 2;

// The archiver carries the direction: load_prefs_file builds it with false and write_prefs_file
// with true. What is added here is therefore both read and written.
void exchange_contents(const quorin::archiver& ar) {
    preferences().archive(ar);
    ar.exchange_object("userheights_", user_elevations());
}

void create_default_file(quorin::diskfile& log) {
    const std::string program = program_name();
    log.puts("Preferences file not found.\r\n");
    quorin::message_box(quorin::format_text(
        "The %s preferences file '%s' was not found.\nA new one will be created using default settings.\n\n"
        "If you are running %s for the first time, this is normal.",
        program.c_str(), file_name, program.c_str()));
    write_prefs_file();
    log.puts("New preferences file created using defaults.\r\n");
}

void warn_about_newer_file(quorin::diskfile& log) {
    const std::string program = program_name();
    log.printf("Preferences file belongs to newer version of %s.\r\n", program.c_str());
    quorin::message_box(
        quorin::format_text("The %s preferences file '%s' was created by a newer version of %s. Default settings will "
                            "be used until this copy of %s is upgraded or until the preference file is deleted.",
                            program.c_str(), file_name, program.c_str(), program.c_str()),
        quorin::message_kind::warning);
}

void log_memory_preferences(quorin::diskfile& log) {
    const auto size_text = [](std::uint64_t bytes) { return quorin::format_byte_count(bytes, 0, 2, ','); };
    const dsm_settings& undo = preferences().undo;
    const std::string method(quorin::memory_transfer_method_name(quorin::memory_transfer_method()));
    log.printf("     Undo queue limit: %s\r\n", size_text(undo.undo_limit_bytes()).c_str());
    log.printf("      Memory per edit: %s\r\n", size_text(undo.backing_store_limit_bytes()).c_str());
    log.printf("    Memory copy style: %s\r\n", method.c_str());
}

// Asked before every write, since a newer program may have run in the meantime.
bool belongs_to_newer_version(const quorin::pathspec& path) {
    // With no file there is nothing newer to protect, and the first write can go ahead.
    if (!path.exists()) return false;
    quorin::chunkfile file(path, "rb");
    try {
        return file.read_header(signature) > current_version;
    } catch (const quorin::file_exception&) {
        return false;  // a damaged header is overwritten
    }
}

}  // namespace

void load_prefs_file(quorin::diskfile& log) {
    quorin::chunkfile file;
    try {
        // Loading asks user_or_app_file for the path, while write_prefs_file uses user_file, so
        // the file read need not be the one written later.
        file.open(quorin::user_or_app_file(file_name), "rb");
    } catch (const quorin::file_not_found&) {
        // Only a missing file leads to a new one. Other exceptions, such as those from reading the
        // header or the contents, pass to the caller.
        return create_default_file(log);
    }
    if (file.read_header(signature) > current_version) {
        // Closed before the message box, so that the file is not held open while the user reads
        // it.
        file.close();
        return warn_about_newer_file(log);
    }
    exchange_contents({false, file});
    log.puts("Preferences read in.\r\n");
    // Comes after the exchange so that the log shows the limits just loaded and not the defaults.
    log_memory_preferences(log);
}

void write_prefs_file() {
    const quorin::pathspec path = quorin::user_file(file_name);
    // The check is made on the very path about to be written, and returns without a message.
    if (belongs_to_newer_version(path)) return;
    quorin::run_guarded([&] {
        quorin::chunkfile file;
        quorin::safe_save save(file, path);
        file.write_header(signature, current_version);
        exchange_contents({true, file});
        // Comes last, so that an exception while the header or the contents are being written
        // leaves the save uncommitted.
        save.commit();
    });
}

}  // namespace mesaform
