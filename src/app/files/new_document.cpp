#include "app/files/new_document.h"

#include "app/frames/app_window.h"
#include "app/frames/viewframe.h"
#include "document/doc.h"
#include "formats/clipboard/clipboard_commands.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/text/format_text.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::coordsys_kind;

constexpr double central_easting = 500000;

// One unit from post to post. A local system counts rows southwards; on the Earth, north is up.
std::unique_ptr<quorin::heightfield_coordsys> make_coordsys(const new_document_options& options) {
    auto system = quorin::heightfield_coordsys::create(options.coordsys);
    system->set_raster_size({options.width, options.breadth});
    system->enable_elevation_mapping(true);
    if (options.coordsys == coordsys_kind::raster) return system;

    const bool is_local = options.coordsys == coordsys_kind::local;
    const double last_row = options.breadth - 1;
    if (is_local) system->set_linear_unit(quorin::measurement::meter());
    system->set_origin_x(is_local ? 0 : central_easting);
    system->set_origin_z(is_local ? 0 : last_row);
    system->set_extent_x(options.width - 1);
    system->set_extent_z(is_local ? last_row : -last_row);
    system->elevation()->set_units(system->linear_unit());
    return system;
}

std::shared_ptr<doc> make_document(const new_document_options& options) {
    auto document = std::make_shared<doc>();
    document->set_title(options.name);

    doc_state content;
    content.hf.allocate(options.width, options.breadth);
    content.set_coordsys(*make_coordsys(options));
    document->replace_content(content);

    if (options.coordsys != coordsys_kind::raster) {
        document->gridlines.origin_x = options.coordsys == coordsys_kind::local ? "0 m" : "500000 m";
        document->gridlines.origin_z = "0 m";
        // The origin already speaks the system's unit, so the spacings are set to match it here.
        document->reset_gridlines();
    }
    document->fit_gridlines_to_coordsys();
    return document;
}

}  // namespace

void on_file_new(app_window& window) {
    new_document_memory& memory = window.new_documents();
    new_document_options& options = memory.options;
    options.name = quorin::format_text("Untitled-%d", memory.next_number);
    new_file_dialog(options).run();
    ++memory.next_number;

    std::shared_ptr<doc> made;
    try {
        made = make_document(options);
        view& shown = window.show_document(made);
        window.active_frame()->showMaximized();
        shown.show_new_terrain();
    } catch (...) {
        if (made) window.discard_document(*made);  // no half-made document stays open
        quorin::report_error("could not create document.");
    }
}

void on_file_new_from_clipboard(app_window& window) {
    const std::shared_ptr<doc> made = document_from_clipboard();
    new_document_memory& memory = window.new_documents();
    made->set_title(quorin::format_text("Untitled-%d", memory.next_number++));
    // Its content exists nowhere else once the clipboard holds something other, so it is not to be lost unasked.
    made->mark_changed();
    try {
        view& shown = window.show_document(made);
        window.active_frame()->showMaximized();
        shown.show_new_terrain();
    } catch (...) {
        window.discard_document(*made);
        throw;
    }
}

}  // namespace mesaform
