// The rectangle and the ellipse: a dragged box, shown in XOR while it grows, with an optional constraint.
#include <string>
#include <vector>

#include "edits/selection/making/select_area.h"
#include "tools/overlay_draw.h"
#include "tools/selection/selection_tool.h"
#include "tools/selection/selection_tools.h"
#include "tools/tool_settings_panel.h"

namespace mesaform {
namespace {

// All that tells the two tools apart; area_selection_tool holds the shared behaviour and reads
// this.
struct area_tool_kind {
    tool_id id;
    const char* name;
    std::vector<std::string> constraints;  // in the order of selection_tool::constraint
    const char* width_label;
    bool elliptical;  // its box is not clipped to the heightfield, so that a cut ellipse keeps its shape
};

// The base class decides whether a press moves a piece or draws an area. This class adds the
// growing outline and picks the edit to commit on release.
class area_selection_tool : public floating_selection_tool {
public:
    explicit area_selection_tool(area_tool_kind kind) : floating_selection_tool(kind.id, kind.name), kind_(kind) {}

    void build_settings_panel(tool_settings_panel& panel) override {
        tool::build_settings_panel(panel);
        // Lists and text fields are numbered separately, which is why the methods below use index
        // 0 for both. The chosen index is cast straight to a constraint.
        panel.add_list("Constrain:", kind_.constraints);
        panel.add_field(kind_.width_label, ground_distance_reading());
    }

    void show_settings(tool_settings_panel& panel) override {
        panel.select(0, static_cast<int>(constrain));
        panel.set_text(0, line_width.text);
    }

    void settings_text_changed(tool_settings_panel& panel) override {
        // A negative index means that nothing is chosen in the list, and the constraint in force
        // is kept.
        if (const int chosen = panel.selection(0); chosen >= 0) constrain = static_cast<constraint>(chosen);
        constexpr std::size_t longest = 50;
        // take_line_width returns true when it had to put "1 px" in place of the text, and only
        // then is the panel rewritten. Otherwise the user's typing is left alone.
        if (take_line_width(panel.text(0).substr(0, longest))) show_settings(panel);
    }

protected:
    bool on_left_drag(tool_event& event) override {
        if (!floating_selection_tool::on_left_drag(event)) return false;
        // The drag is moving a floating piece, or started nothing, so there is no box to show.
        if (!is_drawing_area()) return true;

        const quorin::int_rect area = constrained_drag_rect(clips());
        show_area_status(area);
        const quorin::int_rect box = grid_rect_to_pane(area);
        // The box's right and bottom are its last pixels, while the outline's lie one past them: a
        // box from 10 to 19 is drawn as 10 to 20.
        const quorin::pixel_rect outline{box.left, box.top, box.right + 1, box.bottom + 1};
        overlay_draw window(pane());
        // Drawing the old outline a second time in XOR removes it, so drawn_outline must match
        // what is on the window. The base class empties it at each press.
        if (drawn_outline) draw(window, *drawn_outline);
        draw(window, outline);
        drawn_outline = outline;
        return true;
    }

    void make_selection_edit() override {
        std::unique_ptr<select_area_edit> edit;
        if (kind_.elliptical) {
            edit = std::make_unique<elliptical_selection_edit>();
        } else {
            edit = std::make_unique<rectangular_selection_edit>();
        }
        // The area is worked out again from the press and current positions. Passing the same
        // clips() as the drag did makes the committed area match the last outline.
        commit_area_edit(std::move(edit), clips());
    }

private:
    bool clips() const { return !kind_.elliptical; }

    void draw(overlay_draw& window, const quorin::pixel_rect& outline) const {
        if (kind_.elliptical) {
            window.ellipse(outline);
        } else {
            window.rectangle(outline);
        }
    }

    area_tool_kind kind_;
};

class rect_sel_tool : public area_selection_tool {
public:
    rect_sel_tool()
        : area_selection_tool(
              {tool_id::select_rectangle, "Rectangular Selection", {"none", "square", "line"}, "Line width:", false}) {}
};

class elliptical_sel_tool : public area_selection_tool {
public:
    elliptical_sel_tool()
        : area_selection_tool({tool_id::select_ellipse,
                               "Elliptical Selection",
                               {"none", "circle", "ellipse"},
                               "Ellipse width:",
                               true}) {}
};

}  // namespace

std::unique_ptr<tool> make_rectangle_selection_tool() {
    return std::make_unique<rect_sel_tool>();
}

std::unique_ptr<tool> make_ellipse_selection_tool() {
    return std::make_unique<elliptical_sel_tool>();
}

}  // namespace mesaform
