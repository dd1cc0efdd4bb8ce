// Sets the water level to the elevation under the pointer or, with the right button, slides it up and down.
#pragma once

#include <QRect>
#include <string>

#include "heightfield/float_range.h"
#include "tools/tool.h"

namespace mesaform {

class water_tool : public tool {
public:
    water_tool() : tool(tool_id::water, "Water") {}

    bool takes_right_button() const override { return true; }
    bool usable_while_floating() const override { return true; }
    void set_cursor(bool pressed, const pointer_position& position) override;

    void build_settings_panel(tool_settings_panel& panel) override;

protected:
    bool on_hover(tool_event& event) override;
    bool on_left_down(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_left_up(tool_event& event) override;
    bool on_right_down(tool_event& event) override;
    bool on_right_drag(tool_event& event) override;
    bool on_right_up(tool_event& event) override;

private:
    void remember_level();
    void preview_level(float level);
    void commit_level(float level);

    std::string level_at_press_;  // as text, so that every digit and the unit come back
    bool previewed_ = false;
    float start_level_ = 0;
    QRect screen_;
};

// The top of the screen stands for the highest elevation, and its bottom for the lowest. Rows count from that top.
float slid_water_level(float start_level, quorin::float_range range, int press_row, int row, int screen_height);

}  // namespace mesaform
