// What all brushes share: the size, the pressure curve, and the stroke from press to release, which becomes one edit.
//
// A brush overrides `make_edit` to give a brushtool_edit with its style and its own settings; the rest is filled in
// here. The size is the panel's field 0. A plug-in's brush is a plugin_brush_tool (tools/plugin_tool.h).
#pragma once

#include <string>

#include "georef/measures/ground_measure.h"
#include "tools/brushes/brush_data.h"
#include "tools/tool.h"

namespace mesaform {

class brushtool_edit;

class brush_tool : public tool {
public:
    integer_brush_data brush_data;

    using tool::tool;

    bool is_brush_tool() const final { return true; }
    bool usable_while_floating() const final { return false; }
    void set_cursor(bool pressed, const pointer_position& position) override;

    // While the size's text does not convert, this is the last size that did.
    int brush_size() const final;
    void set_brush_size(int diameter);

    void build_settings_panel(tool_settings_panel& panel) override;
    void show_settings(tool_settings_panel& panel) override;
    void settings_text_changed(tool_settings_panel& panel) override;

protected:
    bool on_hover(tool_event& event) override;
    bool on_left_down(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_left_up(tool_event& event) override;
    bool on_right_down(tool_event& event) override;
    bool on_right_drag(tool_event& event) override;
    bool on_right_up(tool_event& event) override;

    // Called at a press, before the stroke's edit is made.
    virtual void stroke_begins(const tool_event& /*press*/) {}

    // The size in the attached document's heixels. Throws when its text does not convert.
    int refresh_size() const;

    // A drop-down list of the falloffs, in the order of their numbers.
    static void add_style_list(tool_settings_panel& panel);

    // What a measure's field holds, cut to the length that is kept.
    static std::string measure_text(const tool_settings_panel& panel, int field);

private:
    static constexpr int size_field = 0;

    brushtool_edit* stroke() const;
    void prepare_stroke_edit(brushtool_edit& edit);
    void show_size(tool_settings_panel& panel) const;

    // What the text means depends on the document, so it is converted whenever the size is asked for.
    mutable ground_measure size_text_{"10 px"};
    mutable int size_px_ = 10;
};

}  // namespace mesaform
