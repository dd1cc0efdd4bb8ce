/*
 * Carries a brush stroke from press to release and keeps the size in heixels that the panel's text
 * stands for. A press has make_edit build the edit, fills it in and puts it in stroke_edit. A drag
 * records an event there and applies the resulting dabs straight to the document, and the release
 * closes the edit and passes it to the document if it is to be kept. The right button takes the
 * same path when takes_right_button() allows it.
 */
#include "tools/brushes/brush_tool.h"

#include <algorithm>
#include <utility>

#include "document/doc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "heightfield/surface/normals.h"
#include "settings/prefs.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

// How long the journal expects the replay of a stroke to take. The time that the user took says nothing about that.
constexpr float replay_seconds = 0.01f;

std::string pixels_text(int size) {
    return quorin::format_text("%d px", size);
}

}  // namespace

// ---- The size ----

int brush_tool::refresh_size() const {
    // With no view attached there is no document whose coordinate system could convert the text,
    // so the last size stands.
    if (!attached_view()) return size_px_;
    const int wanted = ground_measure(size_text_.text, document().coordsys()).to_pixel_distance_rounded();
    size_px_ = std::clamp(wanted, 1, max_brush_size);
    // The text is rewritten only when clamping changed the size: one that comes to 350 turns into
    // "200 px", while one in range keeps the wording and unit that were typed.
    if (size_px_ != wanted) size_text_.text = pixels_text(size_px_);
    return size_px_;
}

int brush_tool::brush_size() const {
    try {
        return refresh_size();
    } catch (const quorin::text_error&) {
        // The conversion throws before size_px_ is assigned, so this is still the last good size.
        return size_px_;
    }
}

void brush_tool::set_brush_size(int diameter) {
    size_px_ = std::clamp(diameter, 1, max_brush_size);
    size_text_.text = pixels_text(size_px_);
    refresh_settings();
}

// ---- The settings panel ----

void brush_tool::build_settings_panel(tool_settings_panel& panel) {
    // This must be the first field added, because show_size and settings_text_changed address it
    // by index 0.
    panel.add_field("Brush size:", ground_distance_reading());
    tool::build_settings_panel(panel);
}

void brush_tool::show_settings(tool_settings_panel& panel) {
    show_size(panel);
    tool::show_settings(panel);
}

void brush_tool::settings_text_changed(tool_settings_panel& panel) {
    size_text_.text = measure_text(panel, size_field);
    show_size(panel);
    tool::settings_text_changed(panel);
}

void brush_tool::show_size(tool_settings_panel& panel) const {
    brush_size();  // corrects a text that is out of range
    panel.set_text(size_field, size_text_.text);
}

void brush_tool::add_style_list(tool_settings_panel& panel) {
    panel.add_list("Style:", {"Round", "Sharp", "Flat"});
}

std::string brush_tool::measure_text(const tool_settings_panel& panel, int field) {
    constexpr std::size_t max_length = 49;
    return panel.text(field).substr(0, max_length);
}

// ---- The pointer ----

void brush_tool::set_cursor(bool, const pointer_position&) {
    set_cursor_resource(cursor_id::crosshair);
}

bool brush_tool::on_hover(tool_event& event) {
    if (event.position.from_map) {
        set_cursor(false, event.position);
        draw_outline_at_current();
    }
    return tool::on_hover(event);
}

// ---- The stroke ----

brushtool_edit* brush_tool::stroke() const {
    return dynamic_cast<brushtool_edit*>(stroke_edit.get());
}

bool brush_tool::on_left_down(tool_event& event) {
    // Without this, an edit left by a press that never had its release could still receive drags
    // if this press fails.
    stroke_edit.reset();
    invalidate_normals_cache(heightfield());
    brush_data.pressure().apply(event.device);
    // Unlike brush_size(), this lets the error out, so a press with a text that does not convert
    // ends before any edit is made.
    refresh_size();
    stroke_begins(event);
    // Comes before prepare_stroke_edit, which copies dirty_rect into the edit as the stroke's
    // starting area.
    set_dirty_point(event.position.column, event.position.row);

    std::unique_ptr<doc_edit> edit = make_edit(event);
    auto* new_stroke = dynamic_cast<brushtool_edit*>(edit.get());
    if (!new_stroke) return false;
    prepare_stroke_edit(*new_stroke);
    // Stored only once it is fully prepared: if the preparation throws, stroke_edit stays empty
    // and drags do nothing.
    stroke_edit = std::move(edit);
    return true;
}

void brush_tool::prepare_stroke_edit(brushtool_edit& edit) {
    edit.continuous = toolbox().brush_continuously;
    edit.size_px = size_px_;
    edit.min_size_px = brush_data.min_size_px(size_px_);
    // The backing store is centred on this rectangle, so it has to be set before
    // save_backing_store. The store in turn must be filled before the first dab, since dabs change
    // the document in place.
    edit.dirty_rect = dirty_rect;
    edit.save_backing_store(document(), preferences().undo.backing_store_limit_kb);
    edit.begin_stroke();
    edit.begin_pass(document());
}

bool brush_tool::on_left_drag(tool_event& event) {
    // Applied before the event is recorded, so that the live dabs and a replay work from the same
    // device values.
    brush_data.pressure().apply(event.device);
    brushtool_edit* edit = stroke();
    if (!edit || !moved_to_new_heixel()) return true;
    if (!edit->record_event(event)) return false;

    dirty_rect = edit->dirty_rect;
    // Visits the dabs of the newest event only, as those of the earlier events are in the document
    // already.
    edit->for_each_dab(edit->events().size() - 1, [&](const recorded_event& dab) {
        edit->apply_dab(document(), dab);
        const quorin::int_point centre = centre_of(dab);
        pane().refresh_brush_dab(centre.x, centre.y);
    });
    return true;
}

bool brush_tool::on_left_up(tool_event& event) {
    if (brushtool_edit* edit = stroke()) {
        // Ownership moves to a local first, so stroke_edit is empty from here on while `edit`
        // stays valid to the end of the block. An edit whose end_stroke() clears `keep` is
        // destroyed there.
        std::unique_ptr<doc_edit> finished = std::move(stroke_edit);
        edit->end_stroke();
        edit->duration = replay_seconds;
        if (edit->keep) document().add_edit(std::move(finished));
    }
    show_pointer_status(event.position);
    return true;
}

// An edit learns of the right button from the flags of its events.
bool brush_tool::on_right_down(tool_event& event) {
    return takes_right_button() && on_left_down(event);
}

bool brush_tool::on_right_drag(tool_event& event) {
    return takes_right_button() && on_left_drag(event);
}

bool brush_tool::on_right_up(tool_event& event) {
    return takes_right_button() && on_left_up(event);
}

}  // namespace mesaform
