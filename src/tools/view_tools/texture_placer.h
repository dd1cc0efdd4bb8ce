// Moves, turns and resizes the view's texture on the map. The placement is the view's, so nothing goes to the
// journal. A drag inside the outline moves the texture, one outside it turns it about its centre, and one from a
// handle resizes it: Shift keeps the proportions, and Ctrl holds the centre in place instead of the opposite handle.
#pragma once

#include "foundation/geometry/vector.h"
#include "tools/tool.h"

namespace mesaform {

class tx_placer_tool : public tool {
public:
    // What a press hits, as a 3 x 3 grid of which the handles are all but the middle.
    static constexpr int inside = 4;
    static constexpr int outside = 9;

    tx_placer_tool() : tool(tool_id::texture_placer, "Texture Placer") {}

    void set_cursor(bool pressed, const pointer_position& position) override;
    void build_settings_panel(tool_settings_panel& panel) override;
    bool usable_while_floating() const override { return true; }

    // Whether the tool has a texture to place: the view has an image, and the map shows it.
    bool is_active() const;
    int hit_test(quorin::int_point pixel) const;

protected:
    bool on_left_down(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_hover(tool_event& event) override;
    bool on_left_up(tool_event& event) override;

private:
    quorin::FPoint outline_point(int index) const;
    bool resize(const tool_event& event);
    void move_centre_to(quorin::FPoint pixel);

    int handle_ = outside;
    quorin::FPoint press_offset_;
    quorin::FPoint press_dir_;
    quorin::FPoint centre_;
    quorin::FPoint handle_point_;
    quorin::FPoint anchor_point_;
    quorin::FPoint press_scale_;
    quorin::FPoint press_diagonal_;
    float press_angle_ = 0;
    bool edge_handle_ = false;
    bool placed_ = false;  // the drag has changed the placement
};

// The sizing cursor of a handle, turned with a texture at that angle.
int sizing_cursor_step(int handle, float angle);

}  // namespace mesaform
