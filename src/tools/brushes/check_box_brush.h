// A brush whose settings end with a check box.
#pragma once

#include <string>
#include <utility>

#include "tools/brushes/brush_tool.h"
#include "tools/tool_settings_panel.h"

namespace mesaform {

// Keeps one yes-or-no setting in step with the settings panel. The panel is built with the shared
// brush controls first, then whatever add_fields supplies, then the box. show_settings writes the
// stored state to the panel, both change handlers read it back, and a derived brush asks
// is_checked().
class check_box_brush : public brush_tool {
public:
    check_box_brush(tool_id id, std::string name, std::string check_box_text)
        : brush_tool(id, std::move(name)), check_box_text_(std::move(check_box_text)) {}

    void build_settings_panel(tool_settings_panel& panel) override {
        brush_tool::build_settings_panel(panel);
        // Virtual, so a derived brush gets its fields in front of the box without overriding the
        // whole build.
        add_fields(panel);
        panel.add_check_box(check_box_text_);
    }

    void show_settings(tool_settings_panel& panel) override {
        brush_tool::show_settings(panel);
        panel.set_checked(checked_);
    }

    void settings_text_changed(tool_settings_panel& panel) override {
        brush_tool::settings_text_changed(panel);
        checked_ = panel.checked();
    }

    void settings_button_clicked(tool_settings_panel& panel) override { checked_ = panel.checked(); }

protected:
    bool is_checked() const { return checked_; }

    // For anything that stands between the size and the check box.
    virtual void add_fields(tool_settings_panel& /*panel*/) {}

private:
    std::string check_box_text_;
    bool checked_ = false;
};

}  // namespace mesaform
