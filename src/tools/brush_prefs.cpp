// The tool manager's file, prefs_brushes.dat: how each brush answers to pressure.

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/files/safe_save.h"
#include "foundation/logging/logging_file.h"
#include "tools/brushes/brush_tool.h"
#include "tools/tool_manager.h"

namespace mesaform {
namespace {

constexpr char file_name[] = "prefs_brushes.dat";
constexpr char signature[] = "bprf";
constexpr int version = 0;

// The prefix comes from the brush's name, "Blur_" for one named "Blur", so renaming a brush cuts
// it off from its stored items. The manager is const but the brushes behind its pointers are not,
// which lets the reader share this with the writer.
template <class Visit>
void for_each_brush(const tool_manager& manager, Visit visit) {
    for (const auto& each : manager.all()) {
        if (auto* brush = dynamic_cast<brush_tool*>(each.get())) visit(brush->brush_data, brush->name() + "_");
    }
}

}  // namespace

void tool_manager::read_brush_prefs(quorin::logging_file* log) {
    quorin::chunkfile file;
    try {
        file.open(quorin::user_or_app_file(file_name), "rb");
    } catch (const quorin::filesystem_exception&) {
        // A file that cannot be opened is no error: the brushes keep the settings they were
        // constructed with.
        if (log) log->puts("Brushes preferences file not found (or unopenable); using defaults.\r\n");
        return;
    }
    if (log) log->puts("Brushes preferences file found.\r\n");
    // Unlike a missing file, a wrong version leaves by an exception, before any brush has been
    // changed.
    if (file.read_header(signature) != version) {
        if (log) log->write_error("bad file version.");
        throw quorin::file_not_found();
    }
    // Blur, for one, starts with a sizemin of 50, but falls to 10 if the file lacks that item.
    for_each_brush(*this, [&](integer_brush_data& data, const std::string& prefix) {
        data = {};  // an absent item has the common default, not the tool's own
        data.load(file, prefix);
    });
    if (log) log->puts("Brushes preferences loaded.\r\n");
}

void tool_manager::write_brush_prefs() const {
    try {
        quorin::chunkfile file;
        quorin::safe_save save(file, quorin::user_file(file_name));
        file.write_header(signature, version);
        for_each_brush(*this,
                       [&](const integer_brush_data& data, const std::string& prefix) { data.store(file, prefix); });
        // Comes last, so that an exception while storing any brush skips the commit.
        save.commit();
    } catch (const quorin::exception&) {
        quorin::report_error("could not write brush tool preferences");
    }
}

}  // namespace mesaform
