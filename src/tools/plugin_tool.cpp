/*
 * Passes pointer, drawing and settings events to a plug-in and turns its return codes into the
 * answers that the tool classes expect. Pointer events go through one function that calls the
 * plug-in first and then records the event in the stroke's edit, if there is one and the code
 * allows it. Settings events take a separate path that records nothing. The plain tool opens,
 * follows and commits its stroke here, whereas the brush leaves that to its base class and adds
 * only notices, hovering and the outline.
 */
#include "tools/plugin_tool.h"

#include "document/doc.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "tools/tool_edit.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {

// ---- What both share ----

int plugged_in::send(doc_state* state, tool_event& event, doc_edit* stroke) const {
    // Set before the call, so that the plug-in and the recorded event both see it.
    event.position.from_host = 1;
    const int code = plugin_.send(state, event);
    // These two codes keep an event out of the edit. Other codes, errors among them, are recorded.
    if (code == tool_plugin::event_ignored || code == tool_plugin::event_not_for_replay) return code;
    // Tried first because this kind of edit also keeps the plug-in's code. Both casts give null
    // for a null stroke, so outside a stroke nothing is recorded.
    if (auto* plugin_edit = dynamic_cast<plugin_stroke*>(stroke)) {
        plugin_edit->record_plugin_event(event, code);
    } else if (auto* recorder = dynamic_cast<tool_edit_interface*>(stroke)) {
        recorder->add_event(event);
    }
    return code;
}

bool plugged_in::follow(doc_state* state, tool_event& event, bool may_ignore, doc_edit* stroke) const {
    // Comes before the call, so a cursor that the plug-in sets for itself is not overwritten.
    set_cursor_resource(cursor_id::crosshair);
    const int code = send(state, event, stroke);
    // An ignored event counts as followed only where the caller permits it: when hovering or
    // dragging with the right button, but not with the left.
    return code == 0 || (may_ignore && code == tool_plugin::event_ignored);
}

int plugged_in::send_settings_event(tool& owner, MSF_TOOL_EVENT_CODE code, tool_settings_panel& panel) const {
    tool_event event{};
    event.code = code;
    event.argument = &panel;
    event.position.from_host = 1;
    // Without an attached view there is no document to ask for, so the plug-in gets a null state.
    return plugin_.send(owner.attached_view() ? &owner.document() : nullptr, event);
}

void plugged_in::build_settings(tool& owner, tool_settings_panel& panel) const {
    if (const int code = send_settings_event(owner, MSF_TOOL_BUILD_SETTINGS, panel)) {
        panel.add_label(quorin::format_text("Plug-in returned error code %d", code));
    }
}

// ---- The plain tool ----

int plugin_tool::send_event(tool_event& event) {
    return send(&document(), event, stroke_edit.get());
}

bool plugin_tool::follow_pointer(tool_event& event, bool may_ignore) {
    if (!follow(&document(), event, may_ignore, stroke_edit.get())) return false;
    // Read after the call, since the plug-in receives the event by reference and can change this
    // flag.
    if (event.show_pointer) show_pointer(event, true);
    return true;
}

bool plugin_tool::begin_stroke(tool_event& event) {
    // The edit must exist before the event is sent, or the press would be missing from the
    // recording.
    if (declared().makes_edit_on_press) stroke_edit = make_edit(event);
    pane().marquee_paused = true;
    return send_event(event) == 0;
}

// The stroke has changed the document, so it is committed whatever the plug-in answers.
bool plugin_tool::end_stroke(tool_event& event) {
    pane().marquee_paused = false;
    // Taken before the plug-in runs, so that the time handed to commit_stroke includes its work on
    // the release.
    const double start_time = quorin::seconds_since_start();
    const int code = send_event(event);
    commit_stroke(start_time);
    return code == 0;
}

void plugin_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    build_settings(*this, panel);
}

void plugin_tool::show_settings(tool_settings_panel& panel) {
    // Goes to the plug-in alone, whereas the brush below lets its base class fill in its own
    // fields first.
    send_settings_event(*this, MSF_TOOL_SHOW_SETTINGS, panel);
}

void plugin_tool::settings_text_changed(tool_settings_panel& panel) {
    send_settings_event(*this, MSF_TOOL_SETTINGS_TEXT_CHANGED, panel);
}

void plugin_tool::settings_button_clicked(tool_settings_panel& panel) {
    send_settings_event(*this, MSF_TOOL_SETTINGS_BUTTON_CLICKED, panel);
}

// ---- The brush ----

bool plugin_brush_tool::on_hover(tool_event& event) {
    // The outline is drawn only over the map, but the plug-in hears of the hover either way.
    if (event.position.from_map) {
        set_cursor(false, event.position);
        draw_outline_at_current();
    }
    if (!follow(&document(), event, true, stroke_edit.get())) return false;
    if (event.show_pointer) show_pointer(event, true);
    return true;
}

bool plugin_brush_tool::draw_own_outline(quorin::drawing_context& dc, const quorin::pixel_rect& box) {
    // The event takes a pointer that is not const, so the plug-in gets a copy and its changes to
    // the box are dropped.
    quorin::pixel_rect lent_box = box;
    tool_event event{};
    event.code = MSF_TOOL_DRAW_RETICLE;
    event.argument = &dc;
    event.second_argument = &lent_box;
    send(attached_view() ? &document() : nullptr, event, stroke_edit.get());
    // The answer is true whatever code came back, so the outline counts as drawn by the plug-in.
    return true;
}

void plugin_brush_tool::stroke_begins(const tool_event& press) {
    // Static, so that the pointer in the notice stays valid after this function returns.
    static int32_t is_replay = 0;  // a live stroke
    // A copy, because the press is const and its code and argument are replaced here.
    tool_event notice = press;
    notice.code = MSF_TOOL_BRUSH_STROKE_BEGINS;
    notice.argument = &is_replay;
    send(&document(), notice, stroke_edit.get());
}

void plugin_brush_tool::build_settings_panel(tool_settings_panel& panel) {
    brush_tool::build_settings_panel(panel);
    build_settings(*this, panel);
}

void plugin_brush_tool::show_settings(tool_settings_panel& panel) {
    brush_tool::show_settings(panel);
    send_settings_event(*this, MSF_TOOL_SHOW_SETTINGS, panel);
}

void plugin_brush_tool::settings_text_changed(tool_settings_panel& panel) {
    brush_tool::settings_text_changed(panel);
    send_settings_event(*this, MSF_TOOL_SETTINGS_TEXT_CHANGED, panel);
}

void plugin_brush_tool::settings_button_clicked(tool_settings_panel& panel) {
    brush_tool::settings_button_clicked(panel);
    send_settings_event(*this, MSF_TOOL_SETTINGS_BUTTON_CLICKED, panel);
}

}  // namespace mesaform
