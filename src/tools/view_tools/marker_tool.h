// Edits the document's markers on the map: a click selects one, Shift-click turns one over, Ctrl-click creates one,
// a drag from a selected marker moves all the selected ones, a drag from empty map selects the markers in a rectangle,
// and a double click opens a marker's properties. Each is one marker edit.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "tools/tool.h"

namespace mesaform {

class marker_tool : public tool {
public:
    static constexpr int scroll_timer_id = 3;
    static constexpr int scroll_period_ms = 125;

    // Whether the marker font can show a character; the properties dialog warns of those that it cannot.
    std::function<bool(char32_t)> char_test;

    marker_tool();
    ~marker_tool() override;

    void attach(view* target) override;
    void set_cursor(bool pressed, const pointer_position& position) override;
    void build_settings_panel(tool_settings_panel& panel) override;
    bool accepts_double_click() const override { return true; }
    bool usable_while_floating() const override { return true; }
    void on_timer(int timer) override;

protected:
    bool on_left_down(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_hover(tool_event& event) override;
    bool on_left_up(tool_event& event) override;

private:
    void start_scrolling();
    bool stop_scrolling();  // whether it was running
    void show_ghosts();
    void show_select_rect(const quorin::int_rect& rect);
    void edit_properties(int marker_index);

    std::optional<int> hit_marker_;  // its place in the list: the one under the press
    map_pane* scrolling_pane_ = nullptr;
    quorin::int_point press_pixel_;  // shifted when the pane scrolls
    bool create_on_release_ = false;
    bool toggle_ = false;
    quorin::int_rect select_rect_;  // pane pixels, both corners included
    bool rect_drawn_ = false;
    std::vector<quorin::int_point> ghost_offsets_;  // of the selected markers, from the press
};

}  // namespace mesaform
