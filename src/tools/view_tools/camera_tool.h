// Drags the camera over the map. Ctrl keeps it looking at the place of the press, and the right button aims it.
#pragma once

#include <optional>

#include "foundation/geometry/vector.h"
#include "tools/tool.h"

namespace mesaform {

class camera_tool : public tool {
public:
    camera_tool() : tool(tool_id::camera, "Camera") {}

    bool takes_right_button() const override { return true; }
    bool usable_while_floating() const override { return true; }
    void set_cursor(bool pressed, const pointer_position& position) override;

    void build_settings_panel(tool_settings_panel& panel) override;
    void show_settings(tool_settings_panel& panel) override;

protected:
    bool on_hover(tool_event& event) override;
    bool on_left_down(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_left_up(tool_event& event) override;
    bool on_right_drag(tool_event& event) override;
    bool on_right_up(tool_event& event) override;

private:
    void show_moved_camera();

    std::optional<quorin::FVector> aim_target_;
};

}  // namespace mesaform
