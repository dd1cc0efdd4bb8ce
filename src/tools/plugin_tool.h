// The tools that plug-ins drive: a plain one, and a brush whose dabs the plug-in makes. Each hands its pointer and
// settings events to its tool_plugin, which the plug-in host implements, and records them in the stroke's edit.
#pragma once

#include <memory>

#include "tools/brushes/brush_tool.h"
#include "tools/tool.h"
#include "tools/tool_plugin.h"

namespace mesaform {

// What the two have in common: the plug-in, and the way its events reach it.
class plugged_in {
public:
    explicit plugged_in(tool_plugin& plugin) : plugin_(plugin), declared_(plugin.declared()) {}

    tool_plugin& plugin() const { return plugin_; }
    const tool_plugin::traits& declared() const { return declared_; }

protected:
    ~plugged_in() = default;
    plugged_in(const plugged_in&) = delete;
    plugged_in& operator=(const plugged_in&) = delete;

    // Calls the plug-in with the host's services on `state`, which may be null. A stroke's edit keeps what the
    // plug-in does not leave out of it.
    int send(doc_state* state, tool_event& event, doc_edit* stroke) const;

    // A pointer event that the plug-in follows; false when it refused it.
    bool follow(doc_state* state, tool_event& event, bool may_ignore, doc_edit* stroke) const;

    // The panel is lent to the plug-in for the one event. A built panel that failed says so.
    void build_settings(tool& owner, tool_settings_panel& panel) const;
    int send_settings_event(tool& owner, MSF_TOOL_EVENT_CODE code, tool_settings_panel& panel) const;

private:
    tool_plugin& plugin_;
    tool_plugin::traits declared_;
};

class plugin_tool : public tool, public plugged_in {
public:
    plugin_tool(tool_id id, tool_plugin& plugin) : tool(id, plugin.declared().name), plugged_in(plugin) {}

    bool takes_right_button() const override { return declared().takes_right_button; }
    bool usable_while_floating() const override { return !declared().refuses_floating; }

    void build_settings_panel(tool_settings_panel& panel) override;
    void show_settings(tool_settings_panel& panel) override;
    void settings_text_changed(tool_settings_panel& panel) override;
    void settings_button_clicked(tool_settings_panel& panel) override;

protected:
    std::unique_ptr<doc_edit> make_edit(const tool_event& press) override { return plugin().make_edit(*this, press); }

    bool on_hover(tool_event& event) override { return follow_pointer(event, true); }
    bool on_left_down(tool_event& event) override { return begin_stroke(event); }
    bool on_left_drag(tool_event& event) override { return follow_pointer(event, false); }
    bool on_left_up(tool_event& event) override { return end_stroke(event); }
    bool on_right_down(tool_event& event) override { return begin_stroke(event); }
    bool on_right_drag(tool_event& event) override { return follow_pointer(event, true); }
    bool on_right_up(tool_event& event) override { return end_stroke(event); }

private:
    int send_event(tool_event& event);
    bool begin_stroke(tool_event& event);
    bool follow_pointer(tool_event& event, bool may_ignore);
    bool end_stroke(tool_event& event);
};

class plugin_brush_tool : public brush_tool, public plugged_in {
public:
    plugin_brush_tool(tool_id id, tool_plugin& plugin) : brush_tool(id, plugin.declared().name), plugged_in(plugin) {}

    bool takes_right_button() const override { return declared().takes_right_button; }
    bool on_hover(tool_event& event) override;
    bool draw_own_outline(quorin::drawing_context& dc, const quorin::pixel_rect& box) override;

    void build_settings_panel(tool_settings_panel& panel) override;
    void show_settings(tool_settings_panel& panel) override;
    void settings_text_changed(tool_settings_panel& panel) override;
    void settings_button_clicked(tool_settings_panel& panel) override;

protected:
    std::unique_ptr<doc_edit> make_edit(const tool_event& press) override { return plugin().make_edit(*this, press); }
    void stroke_begins(const tool_event& press) override;
};

}  // namespace mesaform
