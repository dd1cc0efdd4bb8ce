// Magnifies the map by a step or to a dragged rectangle. The right button zooms out.
#pragma once

#include <optional>

#include "foundation/drawing/pixel_rect.h"
#include "tools/tool.h"

namespace mesaform {

class zoom_tool : public tool {
public:
    zoom_tool() : tool(tool_id::zoom, "Zoom") {}

    bool takes_right_button() const override { return true; }
    bool usable_while_floating() const override { return true; }
    void set_cursor(bool pressed, const pointer_position& position) override;

    void build_settings_panel(tool_settings_panel& panel) override;
    void show_settings(tool_settings_panel& panel) override;
    void settings_text_changed(tool_settings_panel& panel) override;

protected:
    bool on_hover(tool_event& event) override;
    bool on_left_down(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_left_up(tool_event& event) override;
    bool on_right_drag(tool_event& event) override;
    bool on_right_up(tool_event& event) override;

private:
    void show_outline(std::optional<quorin::pixel_rect> outline);

    std::optional<quorin::pixel_rect> outline_;  // as it is on the window
};

}  // namespace mesaform
