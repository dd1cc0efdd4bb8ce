/*
 * Builds a document, swaps its whole content and passes on what its parts report. Content is first
 * put together in a separate doc_state and then taken over by replace_content, which restarts the
 * journal and tells the listeners. From the end of construction the document listens to its own
 * heightfield, selection, markers and gridlines; on_notify turns their events into the modified
 * flag, the brush mask and work for the views. While a work_scope is open the state may be half
 * changed, and views are not asked to adapt to it.
 */
#include "document/doc.h"

#include <utility>

#include "document/doc_view.h"
#include "document/document_hooks.h"
#include "document/open_documents.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "georef/coordsys/simple_coordsys.h"
#include "scene/camera/camera.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

quorin::local_hf_coordsys metres_from_the_corner(quorin::int_size size) {
    quorin::local_hf_coordsys cs;
    cs.set_raster_size(size);
    cs.enable_elevation_mapping(true);
    cs.set_linear_unit(quorin::measurement::meter());
    cs.set_origin_x(0);
    cs.set_origin_z(0);
    // A row of n samples has n - 1 gaps, so the default side of 64 spans 63 metres and puts
    // neighbouring samples exactly one metre apart.
    cs.set_extent_x(size.width - 1);
    cs.set_extent_z(size.height - 1);
    return cs;
}

// Shows the box when `refused`. Answers whether the command may go on.
bool refuse_if(bool refused, std::string_view text, quorin::message_kind kind) {
    if (refused) quorin::message_box(text, kind);
    return !refused;
}

}  // namespace

doc::doc() {
    owner = this;
    take_default_export_ref();
    // Comes before any registration: a constructor that throws gets no destructor call, so nothing
    // may yet hold a pointer to this document.
    if (!init_content()) throw quorin::memory_full_exception();
    // init_content ends by marking the document as changed, which a new one must not be.
    modified_ = false;

    hf.add_listener(this);
    selection.add_listener(this);
    markers.add_listener(this);
    gridlines.add_listener(this);
    open_documents().add(*this);
}

doc::~doc() {
    // These parts live in the base classes and outlast the body of this destructor, so they must
    // forget the document before it is taken apart.
    hf.remove_listener(this);
    selection.remove_listener(this);
    markers.remove_listener(this);
    gridlines.remove_listener(this);
    open_documents().remove(*this);
}

bool doc::init_content() {
    try {
        doc_state fresh;
        fresh.hf.allocate(default_side, default_side);
        // replace_content copies the options back from its source. Putting the document's own into
        // `fresh` first is what keeps them.
        fresh.copy_options(*this);
        fresh.set_coordsys(metres_from_the_corner(fresh.hf.size()));
        replace_content(fresh);
    } catch (const quorin::memory_exception&) {
        quorin::report_error("could not create heightfield data");
        return false;
    }
    take_default_appearance();
    mark_changed();
    return true;
}

void doc::replace_content(doc_state& source, quorin::progress_reporter* progress) {
    // Both are noted before the swap, which overwrites the mask and can set the modified flag.
    const bool had_selection = selection.has_selection();
    const bool was_modified = is_modified();
    {
        const work_scope working(*this);
        // False on the first fill, from the constructor: the journal then has no earlier state to
        // give back, and a failure is just passed on.
        const bool had_content = hf.has_elevations();
        try {
            hf.take_quietly(source.hf);
            selection.take_mask(source.selection);
            markers.assign(source.markers);
            copy_options(source);
        } catch (...) {
            if (had_content) roll_back({.replaces_heightfield = true, .changes_selection = true}, was_modified);
            throw;
        }
        // Stands outside the try, so a cancelled copy is not rolled back.
        journal.reset(*this, progress);
    }
    // The work_scope has closed by now, so whoever hears of the change finds the document whole
    // and, unless an outer scope is open, not busy.
    if (had_selection) selection.update_selection();
    notify_resized();
}

void doc::bind_coordsys() {
    doc_state::bind_coordsys();
    stay_above.clearance.mapping = elevation_mapping();
}

void doc::on_notify(int code, void*) {
    using quorin::event_code;
    // Senders are told apart by code alone. A change of selection renews the brush mask but does
    // not make the document modified.
    switch (code) {
        case event_code(quorin::mask_event::selection_changed): update_brush_limit_mask(); break;
        case event_code(quorin::markerset_event::changed): mark_changed(); break;

        case event_code(quorin::heightfield_event::changed):
            if (hf.is_resizing()) update_brush_limit_mask();
            // A state that is half changed is nothing to fit shapes to. The event comes again when the work is done.
            if (!is_busy()) {
                for (doc_view* view : views_) view->shape_list_adapt();
            }
            // Done even while busy, so a failed edit may leave the flag set; this is why roll_back
            // is given the earlier value.
            mark_changed();
            break;

        default: break;
    }
}

// The order matters: gridlines are fitted to a coordinate system that is already bound, and
// listeners hear of the replacement last, when range and gridlines agree with it. A range that is
// already known is only announced, which saves finding it again.
void doc::announce_replaced(bool range_is_current) {
    bind_coordsys();
    if (range_is_current) {
        hf.announce_range();
    } else {
        hf.update_range();
    }
    fit_gridlines_to_coordsys();
    notify(doc_event::replaced, this);
}

// True means that the command may go on, despite the name.
bool doc::refuse_if_selection(std::string_view verb) const {
    return refuse_if(selection.has_selection(),
                     "There is a heightfield selection present. Please remove it before attempting to " +
                         std::string(verb) + " the heightfield.",
                     quorin::message_kind::warning);
}

bool doc::refuse_if_floating() const {
    return refuse_if(has_floating_selection(), floating_selection_refusal, quorin::message_kind::error);
}

bool doc::refuse_if_flat() const {
    return refuse_if(hf.is_flat(), "Blurring has no effect on a flat heightfield.", quorin::message_kind::warning);
}

bool doc::may_use_tool() const {
    const auto& works_on_floating = document_hooks().tool_works_on_floating_selection;
    // Without a hook the tool counts as one that cannot work on a floating selection, so it is
    // allowed only when there is none.
    return may_use_tool(works_on_floating && works_on_floating());
}

bool doc::marker_tool_active() {
    return document_hooks().marker_tool_active && document_hooks().marker_tool_active();
}

void doc::set_path(const quorin::pathspec& path) {
    path_ = path;
    set_title(std::string(path_.file_name()));
}

void doc::set_title(std::string title) {
    title_ = std::move(title);
    update_frame_titles();
}

void doc::set_modified(bool modified) {
    // Titles are renewed only when the flag really flips, so the many mark_changed calls of a long
    // edit cost little. The flag is already set when the frames ask for it.
    if (std::exchange(modified_, modified) != modified) update_frame_titles();
}

void doc::activate(bool active) {
    if (!active) return;
    // The mask is the program's only one, and an edit that is under way may be using it up.
    if (!quorin::input_gate_closed()) update_brush_limit_mask();
    open_documents().notify(document_list_event::activated, this);
}

void doc::refresh_views(bool redraw, bool clear_selection) {
    // The selection goes first, so the redrawn map no longer shows it; it is cleared even when no
    // redraw is wanted.
    if (clear_selection) selection.clear();
    if (!redraw) return;
    for (doc_view* view : views_) view->redraw_map_pane();
}

void doc::update_frame_titles() {
    for (doc_view* view : views_) view->update_frame_title();
}

void doc::update_views_and_titles() {
    set_status_text("_");
    for (doc_view* view : views_) view->redraw_panes();
    update_frame_titles();
}

void doc::set_viewpoint(int index, const quorin::camera& camera) {
    viewpoints.set(index, camera);
    // A viewpoint is set without an edit, so nothing else here would mark the document.
    mark_changed();
}

void doc::get_viewpoint(int index, quorin::camera& camera) const {
    viewpoints.get(index, camera);
}

std::size_t doc::memory_used() const {
    // Adds only the bytes of doc that lie outside doc_state and the journal object. With sizes of
    // 1000, 600 and 100 that would be 300.
    return doc_state::memory_used() + journal.journal_memory() + sizeof(doc) - sizeof(doc_state) - sizeof journal;
}

quorin::generic_object* doc::find_child(std::string_view name) {
    // The pointers lead to parts that the document owns, so a caller must neither delete them nor
    // keep them longer than the document.
    if (name == "markers") return &markers;
    if (name == "waterlevel") return &water;
    if (name == "coordsys") return coordsys();
    throw quorin::invalid_argument();
}

quorin::property_value doc::get_property(std::string_view) const {
    throw quorin::invalid_argument();
}

}  // namespace mesaform
