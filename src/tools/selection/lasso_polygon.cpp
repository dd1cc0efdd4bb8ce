// The lasso, which follows the pointer while the button is held, and the polygon tool, which takes one corner for each
// click and closes when the user clicks its first corner again. Both fill the inside by the even-odd rule.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/edits/sel_edit.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/format_text.h"
#include "settings/prefs.h"
#include "tools/selection/selection_tool.h"
#include "tools/selection/selection_tools.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/gdi_objects.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

using quorin::int_point;

// Carries its own points and mode, so that performing it again needs neither the tool nor the keys
// that were held.
class arbitrary_selection_edit : public sel_edit {
public:
    arbitrary_selection_edit(std::vector<int_point> points, quorin::selection_mode mode)
        : arbitrary_selection_edit({"Arbitrary Select", "Arbitrary select"}, "Arbitrary", std::move(points), mode) {}

    void perform(doc_state& state) override {
        description = quorin::format_text("%s select, mode = %s, number of points = %d", kind_name_.c_str(),
                                          std::string(quorin::selection_mode_name(mode_)).c_str(),
                                          static_cast<int>(points_.size()));
        // select_polygon is given no mode, so the mode has to be on the selection before the call.
        state.selection.set_mode(mode_);
        state.selection.select_polygon(points_);
    }

    std::size_t memory_used() const override { return sel_edit::memory_used() + points_.size() * sizeof(int_point); }

protected:
    arbitrary_selection_edit(action_texts texts, std::string kind_name, std::vector<int_point> points,
                             quorin::selection_mode mode)
        : sel_edit(std::move(texts), {.repaint_now = true}),
          kind_name_(std::move(kind_name)),
          mode_(mode),
          points_(std::move(points)) {}

private:
    std::string kind_name_;  // "Arbitrary" or "Polygonal"
    quorin::selection_mode mode_;
    std::vector<int_point> points_;  // in heixels
};

class polygon_selection_edit : public arbitrary_selection_edit {
public:
    polygon_selection_edit(std::vector<int_point> points, quorin::selection_mode mode)
        : arbitrary_selection_edit({"Polygonal Select", "Polygonal select"}, "Polygonal", std::move(points), mode) {
        // The shared constructor turns this on for the lasso, whose trail has to be wiped. The
        // polygon tool refreshes the views itself after performing the edit.
        flags.repaint_now = false;
    }
};

// The points live for one stroke: emptied at the press, extended by each drag event, and copied
// into an edit at the release.
class arbitrary_sel_tool : public floating_selection_tool {
public:
    // Once the list is full, further drags add no point and draw no trail, and the release selects
    // the polygon made by the points so far.
    static constexpr std::size_t most_points = 3000;

    arbitrary_sel_tool() : floating_selection_tool(tool_id::select_arbitrary, "Arbitrary Selection") {}

    // Clamped onto the heightfield. False once the lasso is full.
    bool add_point(int_point point) {
        if (points_.size() >= most_points) return false;
        points_.push_back(heightfield().extents().clamp_point(point));
        return true;
    }

protected:
    bool on_left_down(tool_event& event) override {
        // Emptied even when the press turns out to move a piece, or the last stroke's points would
        // join the next one.
        points_.clear();
        // Runs before is_drawing_area is asked, because the base class decides here between moving
        // a piece and drawing an area.
        floating_selection_tool::on_left_down(event);
        if (is_drawing_area()) add_point(heixel_of(event.position));
        return true;
    }

    bool on_left_drag(tool_event& event) override {
        floating_selection_tool::on_left_drag(event);
        if (!is_drawing_area()) return true;
        // A line needs two points. The press normally supplies the first, so the first drag
        // already draws a segment.
        if (!add_point(heixel_of(event.position)) || points_.size() < 2) return true;

        // The trail stays until the edit's repaint.
        const map_pane& map = pane();
        quorin::current_device_context window(pane().surface());
        // Copy, not XOR: each drag adds one segment and none is ever taken back, so no erasing
        // pass is needed.
        window.set_style({GDI_objects::red_pen, GDI_objects::hollow_brush, quorin::raster_op::copy});
        window.line(map.grid_to_pane(points_[points_.size() - 2]), map.grid_to_pane(points_.back()));
        return true;
    }

    void make_selection_edit() override {
        // floating_selection_tool::on_left_up has just set this mode from the keys held at the
        // release.
        const auto mode = selection().mode();
        quorin::command_log().write_message("Arbitrary selection: %d pts, %d\n", static_cast<int>(points_.size()),
                                            static_cast<int>(mode));
        document().perform_edit(std::make_unique<arbitrary_selection_edit>(points_, mode));
    }

private:
    std::vector<int_point> points_;
};

// Its corners are those of the document's path shape, which counts rows from the bottom.
class polysel_tool : public tool {
public:
    polysel_tool() : tool(tool_id::select_polygon, "Polygon Select Tool") {}

    void set_cursor(bool, const pointer_position&) override { set_cursor_resource(cursor_id::crosshair); }

    void build_settings_panel(tool_settings_panel& panel) override {
        tool::build_settings_panel(panel);
        panel.add_label("Click to add points to polygon.");
    }

protected:
    // Corners are taken when the button comes up, in on_left_up.
    bool on_left_down(tool_event&) override { return false; }

    bool on_hover(tool_event& event) override {
        draw_outline_at_current();
        show_pointer_status(event.position);
        // The same test as in on_left_up, so the closing cursor shows exactly where a click would
        // close the polygon.
        const bool closes = event.position.from_map && may_close() && near_first_corner(pixel_of(event.position));
        set_cursor_resource(closes ? cursor_id::polygon_close : cursor_id::crosshair);
        return true;
    }

    // Each click moves the document's path on by one step: it starts a path, adds a corner, or
    // closes the path and turns it into a selection. The path is the only record of the corners
    // between clicks, so an open path already in the document is carried on.
    bool on_left_up(tool_event& event) override {
        if (!event.position.from_map) return false;
        doc& document = this->document();
        doc_pathshape& path = document.path_shape;
        const int_point pixel = pixel_of(event.position);
        const auto [numerator, denominator] = pane().zoom();
        const int_point pan = pane().pan();
        // Pane pixel to heixel, with the zoom as a fraction. At zoom 2/1 and a pan of 100, pixel
        // 60 gives (60 + 100) * 1 / 2 = 80. The cast to float comes first, or the division would
        // drop the fraction.
        const float column = static_cast<float>(pixel.x + pan.x) * denominator / numerator;
        const float row = static_cast<float>(pixel.y + pan.y) * denominator / numerator;
        // Turns the row over for the path: with a breadth of 512, row 80 becomes 511 - 80 = 431.
        const quorin::FPoint corner{column, static_cast<float>(heightfield().breadth() - 1) - row};

        // A closed path cannot take more corners, so it is dropped and this click becomes the
        // first corner of a new one.
        if (path.is_closed()) path.clear();
        if (path.empty()) {
            path.move_to(corner);
        } else if (may_close() && near_first_corner(pixel)) {
            path.close();
            // Has to be read before path.clear() below, which empties the path the corners come
            // from.
            const std::vector<int_point> corners = heixel_corners();
            // With both keys held Shift wins and the polygon is added, whereas
            // selection_tool::set_mode_from_keys gives replace for that pair.
            const auto mode = shift_held(event)     ? quorin::selection_mode::add
                              : control_held(event) ? quorin::selection_mode::subtract
                                                    : quorin::selection_mode::replace;
            path.clear();
            document.perform_edit(std::make_unique<polygon_selection_edit>(corners, mode));
        } else {
            path.line_to(corner);
        }
        // Serves all the branches: it shows a new corner as well as the finished selection, whose
        // edit does not ask for a repaint of its own.
        document.refresh_views(true);
        return true;
    }

private:
    bool may_close() const {
        const doc_pathshape& path = document().path_shape;
        // A single segment encloses nothing, so a click near the first corner does not close such
        // a path. The test for an empty path also protects near_first_corner, which reads item 0;
        // callers must ask may_close first.
        return !path.empty() && !path.is_closed() && path.segment_count() > 1;
    }

    // Undoes the mapping of on_left_up to find the first corner on the pane. With a breadth of
    // 512, zoom 2/1 and a pan of 100, a corner at y 431 is row 80 and lands at 80 * 2 - 100 = 60.
    // Comparing in pane pixels keeps the reach the same on screen at every zoom.
    bool near_first_corner(int_point pixel) const {
        const quorin::FPoint first = document().path_shape.item(0).anchor;
        const auto [numerator, denominator] = pane().zoom();
        const int_point pan = pane().pan();
        const double scale = static_cast<double>(numerator) / denominator;
        const double row = heightfield().breadth() - 1 - static_cast<double>(first.y);
        const double x = std::round(first.x * scale - pan.x);
        const double y = std::round(row * scale - pan.y);
        // A tolerance of 4 gives a reach of 8 pixels, and a click at exactly that distance still
        // closes.
        const double reach = 2.0 * preferences().ui.click_tolerance;
        return std::hypot(pixel.x - x, pixel.y - y) <= reach;
    }

    // Turns the path's rows back to counting from the top and rounds to whole heixels: with a
    // breadth of 512, a corner at y 431 becomes row 80.
    std::vector<int_point> heixel_corners() const {
        const doc_pathshape& path = document().path_shape;
        const int last_row = heightfield().breadth() - 1;
        std::vector<int_point> corners;
        for (const quorin::path_item& item : path.items()) {
            corners.push_back({static_cast<int>(std::lround(item.anchor.x)),
                               static_cast<int>(std::lround(last_row - static_cast<double>(item.anchor.y)))});
        }
        return corners;
    }
};

}  // namespace

std::unique_ptr<tool> make_lasso_selection_tool() {
    return std::make_unique<arbitrary_sel_tool>();
}

std::unique_ptr<tool> make_polygon_selection_tool() {
    return std::make_unique<polysel_tool>();
}

}  // namespace mesaform
