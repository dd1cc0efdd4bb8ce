// What the selection tools share. A selection_tool knows the press's place in the mask, the combine mode of the keys,
// and the drag rectangle with its constraint. A floating_selection_tool adds the life of the area tools (rectangle,
// ellipse, lasso): a drag inside the selection lifts it and moves the piece, a press outside a floating piece drops
// it, a plain click selects nothing, and any other drag becomes the tool's own edit at the release.
#pragma once

#include <memory>
#include <optional>

#include "edits/selection/move_selection.h"
#include "georef/measures/ground_measure.h"
#include "tools/tool.h"

namespace mesaform {

class select_area_edit;

class selection_tool : public tool {
public:
    // For the rectangle, "fixed width" is a line; for the ellipse, "square" is a circle.
    enum class constraint { none, square, fixed_width };

    constraint constrain = constraint::none;
    ground_measure line_width{"1 px"};  // for fixed_width; a text, read through the document's coordinate system

    using tool::tool;
    ~selection_tool() override;

    void set_cursor(bool pressed, const pointer_position& position) override;
    void attach(view* target) override;

    // The drag rectangle with the constraint, in heixels, both corners included. `clip` keeps it on the heightfield.
    quorin::int_rect constrained_drag_rect(bool clip) const;

protected:
    static constexpr int scroll_timer_id = 3;
    static constexpr int scroll_period_ms = 125;

    // In the selection's mask, which is shifted while it floats.
    quorin::int_point anchor;

    bool on_left_down(tool_event& event) override;
    bool on_hover(tool_event& event) override;

    // Shift alone adds, Ctrl alone subtracts, and neither or both replace.
    void set_mode_from_keys(const tool_event& event);

    void take_anchor(const tool_event& event);

    // At least 1.
    int line_width_px() const;

    // Reads the width field. A width of no pixels, or one that does not read, becomes "1 px". Gives whether the text
    // was replaced.
    bool take_line_width(std::string text);

    // The map pane calls on_timer with scroll_timer_id until this stops, or the tool goes or leaves the view.
    void start_scrolling();
    void stop_scrolling();

private:
    map_pane* scrolling_pane_ = nullptr;  // while the scroll timer runs
};

class floating_selection_tool : public selection_tool {
public:
    using selection_tool::selection_tool;

    bool usable_while_floating() const override { return true; }
    void on_timer(int timer) override;

    void build_settings_panel(tool_settings_panel& panel) override;

    // True while the left button is held and no floating piece is being moved.
    bool is_drawing_area() const { return left_held && !move_edit_; }

protected:
    bool on_left_down(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_hover(tool_event& event) override;
    bool on_left_up(tool_event& event) override;
    bool on_right_up(tool_event& /*event*/) override { return true; }

    // Builds, fills and performs the tool's selection edit, at the release of a drag.
    virtual void make_selection_edit() = 0;

    // The status line of a dragged area.
    void show_area_status(const quorin::int_rect& area) const;

    // Gives the edit the constrained drag rectangle and the combine mode, and performs it.
    void commit_area_edit(std::unique_ptr<select_area_edit> edit, bool clip);

    // The XOR preview of the area tools, which the edit's repaint takes away.
    std::optional<quorin::pixel_rect> drawn_outline;

private:
    void begin_move();

    bool drawing_area_ = false;  // only chooses the cursor
    std::unique_ptr<move_floating_selection_edit> move_edit_;
    quorin::int_point float_start_;
};

}  // namespace mesaform
