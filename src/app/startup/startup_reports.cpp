/*
 * Describes the machine, the file formats and the graphics set-up in the start-up log. Each block
 * has a function of its own that borrows the log, asks the system, a library or a registry for its
 * facts and appends them as text; no block needs the result of another. The helpers at the top
 * make the text of single table cells. The format and driver tables take two passes, one to
 * measure and one to write, because a column's width must be known before the first row goes out.
 * They list what is registered at the time of the call.
 */
#include "app/startup/startup_reports.h"

#include <gdal.h>

#include <algorithm>
#include <sstream>

#include "app/startup/startup_checks.h"
#include "formats/io/hf_formats.h"
#include "foundation/app_identity.h"
#include "foundation/files/folders.h"
#include "foundation/logging/logging_file.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/system/clocks.h"
#include "foundation/system/system_description.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "images/io/image_formats.h"
#include "platform/input/tablet.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"
#include "platform/screen/display_traits.h"
#include "views/gl_context_switch.h"

namespace mesaform {
namespace {

using quorin::diskfile;

std::string size_text(std::uint64_t bytes) {
    return quorin::format_byte_count(bytes, 0, 2, ',');
}

// A strict "less than", as std::ranges::sort requires. Names that differ only in case count as
// equal, and since that sort is not stable, their order among themselves is not fixed.
bool less_nocase(std::string_view a, std::string_view b) {
    return quorin::compare_nocase(a, b) < 0;
}

// Name, description, extension and capabilities.
using driver_row = std::array<std::string, 4>;

driver_row describe_driver(GDALDriverH driver) {
    const auto item = [driver](const char* name) -> std::string {
        const char* value = GDALGetMetadataItem(driver, name, nullptr);
        // GDAL answers null for an item that the driver does not set, and a std::string must not
        // be built from null. The empty text then also counts as "no" in the two comparisons with
        // "YES".
        return value ? value : "";
    };
    const bool creates = item(GDAL_DCAP_CREATE) == "YES";
    const bool copies = item(GDAL_DCAP_CREATECOPY) == "YES";
    // The order of the cells matters: log_gdal_drivers sorts by the first and measures the first
    // three. A driver that sets only GDAL_DCAP_CREATECOPY gets "copy", and one that sets neither
    // capability gets "read-only".
    return {GDALGetDescription(driver), item(GDAL_DMD_LONGNAME), item(GDAL_DMD_EXTENSION),
            creates ? (copies ? "create and copy" : "create") : (copies ? "copy" : "read-only")};
}

std::string_view format_kind_name(quorin::hf_format_kind kind) {
    // There is no default label, so a compiler can warn when a kind is added and not handled here.
    // Until it is, the new kind falls through to "internal".
    switch (kind) {
        case quorin::hf_format_kind::gdal: return "GDAL-based";
        case quorin::hf_format_kind::plugin: return "plug-in";
        case quorin::hf_format_kind::internal: break;
    }
    return "internal";
}

// The version and size of each kind of parameters that the format makes, or nothing when it makes neither.
std::string format_params_text(const quorin::hf_format& format) {
    const auto describe = [](const quorin::hf_io_params* params) {
        // Nine dashes are as wide as the usual text: version 1 with 12 bytes gives "v01 s0012",
        // also nine characters. Two such parts and the " / " between them make 21, which fits the
        // 22 that log_hf_formats pads to.
        if (!params) return std::string("---------");
        return quorin::format_text("v%02d s%04zu", static_cast<int>(params->version()), params->payload_size());
    };
    const auto read = format.new_read_params();
    const auto write = format.new_write_params();
    // A format without parameters leaves its column blank. Dashes appear only when one of the two
    // kinds exists and the other does not.
    if (!read && !write) return {};
    return describe(read.get()) + " / " + describe(write.get());
}

}  // namespace

void log_identity(diskfile& log) {
    auto& identity = get_app_identity();
    log.printf("%s starting at %s,\r\nlogfile is\r\n  %s\r\n\r\n",
               identity.text(quorin::identity_text::app_title_long).c_str(), quorin::current_time_text().c_str(),
               startup_log_path().c_str());
    log.printf("app_id():         %s\r\n", identity.version_text().c_str());
    log.printf("machine_id():     %s\r\n", quorin::machine_id().c_str());
    log.printf("user_id():        %s\r\n", quorin::user_id().c_str());
    log.printf("cpu_id():         %s\r\n", quorin::cpu_id().c_str());
    // The precision cuts the description after 260 characters, which bounds the line however much
    // the system reports.
    log.printf("cpu_desc():       %.260s\r\n", quorin::cpu_desc().c_str());
    log.printf("system_id():      %s\r\n", quorin::system_id().c_str());
    log.printf("display_traits(): %s\r\n\r\n", quorin::display_traits().c_str());
}

// The paths are written as they are, without a look at the disk. A PROJ.4 or GDAL folder listed
// here therefore does not show that an installation brought its own data.
void log_folders(diskfile& log) {
    log.puts("Application folders:\r\n");
    log.printf("            App: \"%s\"\r\n", quorin::app_folder().c_str());
    log.printf("            Rez: \"%s\"\r\n", quorin::resource_folder().c_str());
    log.printf("    PROJ.4 data: \"%s\"\r\n", proj_data_folder().c_str());
    log.printf("      GDAL data: \"%s\"\r\n\r\n", gdal_data_folder().c_str());
}

void log_raster_formats(diskfile& log) {
    std::vector<const quorin::image_format*> formats;
    int name_width = 0;
    for (const auto& format : quorin::image_formats::instance().all()) {
        // The registry keeps the formats; only borrowed pointers are collected, so that sorting
        // them leaves the registry's own order alone.
        formats.push_back(format.get());
        name_width = std::max(name_width, static_cast<int>(format->description.size()));
    }
    std::ranges::sort(formats, less_nocase, &quorin::image_format::description);

    log.puts("\r\nApp-level raster image format drivers initialized:\r\n");
    for (const quorin::image_format* format : formats) {
        // The rows are ordered by description, so the ids in front do not run in sequence. The
        // width for %-*s has to be an int, hence the cast where it is measured. The temporary
        // std::string gives %s its terminating zero and lives until the call is over.
        log.printf("    %2d) %-*s  %s\r\n", static_cast<int>(format->id), name_width, format->description.c_str(),
                   std::string(quorin::access_mode_name(format->access)).c_str());
    }
    log.puts("\r\n");
}

// Unlike the raster table, this one keeps the registry's order, so it needs no list of its own and
// simply goes through the formats twice.
void log_hf_formats(diskfile& log) {
    const auto& formats = quorin::hf_formats::instance().all();
    int name_width = 0;
    for (const auto& format : formats) name_width = std::max(name_width, static_cast<int>(format->name.size()));

    log.puts("\r\nApp-level heightfield format drivers initialized:\r\n");
    for (const auto& format : formats) {
        // Ten characters hold the longest kind, "GDAL-based". A longer text would not be cut, but
        // would push the rest of its row to the right.
        log.printf("    %-*s  %-10s  %-10s  %-22s\r\n", name_width, format->name.c_str(),
                   std::string(quorin::access_mode_name(format->access)).c_str(),
                   std::string(format_kind_name(format->kind())).c_str(), format_params_text(*format).c_str());
    }
    log.puts("\r\n");
}

void log_gdal_drivers(diskfile& log) {
    std::vector<driver_row> rows;
    std::array<int, 3> widths{};
    for (int index = 0; index < GDALGetDriverCount(); ++index) {
        // The reference is good only until the next emplace_back, which may move the rows, so it
        // is used up within this pass of the loop.
        const driver_row& row = rows.emplace_back(describe_driver(GDALGetDriver(index)));
        // Three widths for four cells: the capabilities come last in the row and need no padding.
        // `column` starts again at 0 for every driver and steps along with `widths`.
        for (int column = 0; int& width : widths) width = std::max(width, static_cast<int>(row[column++].size()));
    }
    // The projection hands out a view of the name, so comparing copies no strings.
    std::ranges::sort(rows, less_nocase, [](const driver_row& row) { return std::string_view(row[0]); });

    const auto write = [&](const driver_row& row) {
        log.printf("    %-*s  %-*s  %-*s  %s\r\n", widths[0], row[0].c_str(), widths[1], row[1].c_str(), widths[2],
                   row[2].c_str(), row[3].c_str());
    };
    // These macros come from the GDAL headers, so the numbers are those of the version that the
    // program was compiled against.
    log.printf("Using GDAL %d.%d.%d.%d\r\n", GDAL_VERSION_MAJOR, GDAL_VERSION_MINOR, GDAL_VERSION_REV,
               GDAL_VERSION_BUILD);
    log.puts("GDAL drivers registered:\r\n");
    write({"Name", "Description", "Ext(s)", "Capabilities"});
    // The last column has no measured width; 15 is the length of its longest text, "create and
    // copy".
    write({quorin::dashes(widths[0]), quorin::dashes(widths[1]), quorin::dashes(widths[2]), quorin::dashes(15)});
    std::ranges::for_each(rows, write);
    log.puts("\r\n");
}

void log_tablet(diskfile& log) {
    quorin::tablet_services tablet;
    std::string reason;
    // Has to come before the questions below. The outcome is read from is_available(), and
    // `reason` is written to the log only when that answers false. The services last no longer
    // than this function, as `tablet` is a local object.
    tablet.load(reason);
    log.puts("Graphics tablet services started.\r\n");
    log.printf("  Tablet is %savailable.\r\n", tablet.is_available() ? "" : "not ");
    if (tablet.is_available()) {
        log.printf("  Device name is \"%s\"\r\n", tablet.device_name().c_str());
        log.printf("  Stylus tilt supported: %s\r\n", quorin::yes_no_text(tablet.supports_tilt()));
    } else {
        log.printf("  Reason: %s\r\n", reason.c_str());
    }
    log.puts("\r\n");
}

// The figures are a snapshot, so they depend on how much has been loaded when start-up calls this.
void log_tracked_memory(diskfile& log) {
    const auto& memory = quorin::memory_manager::instance();
    log.printf("\r\nApplication memory manager is tracking %zu objects occupying %s total\r\n", memory.object_count(),
               size_text(memory.total_bytes()).c_str());
}

void log_default_files(diskfile& log) {
    const std::pair<const char*, const char*> files[] = {{"default.ter", "Document file DEFAULT.TER"},
                                                         {"default.mvw", "Auxiliary file DEFAULT.MVW"}};
    for (const auto& [name, title] : files) {
        const quorin::pathspec path = quorin::user_or_app_file(name);
        // A missing file is normal and gets no line. This function only reports; it does not read
        // the files itself.
        if (!path.exists()) continue;
        log.printf("%s (%s) exists in application folder; will read.\r\n", title,
                   size_text(path.size_on_disk(quorin::path_kind::file)).c_str());
    }
    log.puts("\r\n");
}

void log_opengl(diskfile& log) {
    const auto context = quorin::create_gl_context();
    // OpenGL answers queries only for the context that is current on the calling thread, so this
    // must precede every gl_text and gl_integer below, and `context` must stay alive until the
    // last of them.
    make_gl_context_current(*context);
    const bool in_software = quorin::is_software_renderer(quorin::gl_text(GL_RENDERER));

    log.puts("\r\nOpenGL implementation stats:\r\n");
    log.printf("                        Vendor: %s\r\n", quorin::gl_text(GL_VENDOR));
    log.printf("                      Renderer: %s\r\n", quorin::gl_text(GL_RENDERER));
    log.printf("                       Version: %s\r\n", quorin::gl_text(GL_VERSION));
    log.printf("        Generic OpenGL context: %s\r\n", quorin::bool_text(in_software));
    log.printf("   Generic context accelerated: %s\r\n", quorin::bool_text(false));
    log.printf("                   Color depth: %d\r\n", context->buffer_bits().color);
    log.printf("                Z-buffer depth: %d\r\n", context->buffer_bits().depth);
    log.printf("                 Texture units: %d\r\n", quorin::texture_unit_count());
    log.printf("              Max texture size: %d\r\n", quorin::gl_integer(GL_MAX_TEXTURE_SIZE));

    std::string lines = "    Extensions:\r\n";
    // OpenGL gives the extensions as one string with spaces between the names. Reading by >> skips
    // repeated and trailing spaces, so no empty line appears.
    std::istringstream extensions(quorin::gl_text(GL_EXTENSIONS));
    for (std::string name; extensions >> name;) quorin::append_format(lines, "        %s\r\n", name.c_str());
    log.puts(lines + "\r\n");
}

}  // namespace mesaform
