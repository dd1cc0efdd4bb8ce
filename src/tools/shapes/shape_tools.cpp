// Line, Rectangle and Ellipse: a drag draws the shape between the press and the release, with a stroke along its
// outline and, for the two closed shapes, a fill inside. The band that follows the drag is in pane pixels; Shift keeps
// the drag at a multiple of 45 degrees, in the band and at the release alike.
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/doc.h"
#include "edits/bound_measures.h"
#include "edits/shapes/shape_draw.h"
#include "foundation/geometry/polygon.h"
#include "foundation/numbers/angles.h"
#include "foundation/numbers/to_int.h"
#include "tools/shapes/rubber_band.h"
#include "tools/shapes/shape_tools.h"
#include "tools/tool.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "ui/drag_constraint.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

using quorin::DPoint;
using quorin::int_point;
using quorin::merge_mode;

// read_settings brings a wider stroke down to this and rewrites the field to match.
constexpr double widest_stroke = 100;  // heixels
constexpr std::size_t longest_setting = 49;

// All that sets the three tools apart. The name is a bare pointer, which the string literals in
// the factories satisfy.
struct shape_tool_kind {
    tool_id id;
    const char* name;
    shape_kind shape;
};

DPoint to_dpoint(int_point point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

int_point rounded(DPoint point) {
    return {quorin::round_to_int(point.x), quorin::round_to_int(point.y)};
}

// One class serves all three shapes. The edit gets its start in heixels from start_, while the
// band runs in pane pixels from press_pos. At most one band is on the window at a time, and
// shown_band_ holds it so that it can be inverted away.
class shape_tool : public tool {
public:
    explicit shape_tool(shape_tool_kind kind) : tool(kind.id, kind.name), kind_(kind) {}

    void set_cursor(bool, const pointer_position&) override { set_cursor_resource(cursor_id::crosshair); }

    // The order of the add_field calls fixes the indices width_field, stroke_field and fill_field.
    // A line has no third field, so fill_field may be used only for the closed shapes. That field
    // has an empty label because the check box before it carries the words.
    void build_settings_panel(tool_settings_panel& panel) override {
        tool::build_settings_panel(panel);
        panel.add_field("Stroke width:", ground_distance_reading());
        panel.add_field("Stroke elevation:", elevation_reading());
        if (is_line()) {
            panel.add_check_box("Antialias");
        } else {
            panel.add_check_box("Fill elevation:");
            panel.add_field("", elevation_reading());
        }
        panel.add_blend_mode_picker();
    }

    // The line's check box shows its own setting, not whatever the panel last held for another tool.
    void show_settings(tool_settings_panel& panel) override {
        // The blend mode's number serves as the picker's index here, and the index is cast back
        // when settings change, so the two orders have to agree. The fill elevation can be edited
        // only while the fill is on.
        panel.set_text(width_field, stroke_width_text_.text);
        panel.set_text(stroke_field, stroke_elev_text_.text);
        panel.select(0, static_cast<int>(blend_mode_));
        if (is_line()) {
            panel.set_checked(antialias_);
        } else {
            panel.set_text(fill_field, fill_elev_text_.text);
            panel.set_checked(fill_);
            panel.enable_field(fill_field, fill_);
        }
    }

    // The texts are stored as typed, cut to 49 characters, and not checked here. One that does not
    // convert shows up when read_settings runs, at a line's band or at the release. With nothing
    // chosen in the picker the blend mode stays.
    void settings_text_changed(tool_settings_panel& panel) override {
        stroke_width_text_.text = panel.text(width_field).substr(0, longest_setting);
        stroke_elev_text_.text = panel.text(stroke_field).substr(0, longest_setting);
        if (const int chosen = panel.selection(0); chosen >= 0) blend_mode_ = static_cast<merge_mode>(chosen);
        if (is_line()) {
            antialias_ = panel.checked();
        } else {
            fill_ = panel.checked();
            fill_elev_text_.text = panel.text(fill_field).substr(0, longest_setting);
        }
    }

    // Takes over the check box alone and enables or disables the fill field at once, leaving the
    // typed texts as they are.
    void settings_button_clicked(tool_settings_panel& panel) override {
        if (is_line()) {
            antialias_ = panel.checked();
        } else {
            fill_ = panel.checked();
            panel.enable_field(fill_field, fill_);
        }
    }

protected:
    bool on_hover(tool_event& event) override {
        tool::on_hover(event);
        set_cursor(false, event.position);
        return true;
    }

    // The shape's first corner is fixed here and is not constrained later; Shift moves just the
    // other end. The marquee stays paused until on_left_up lets it go on.
    bool on_left_down(tool_event& event) override {
        start_ = heixel_of(event.position);
        set_dirty_point(start_.x, start_.y);
        pane().marquee_paused = true;
        return true;
    }

    bool on_left_drag(tool_event& event) override {
        tool::on_left_drag(event);
        // A position that is not from the map leaves the band as it is.
        if (!event.position.from_map) return true;
        set_cursor(true, event.position);
        show_band(pixel_of(press_pos), end_pixel(event));
        return true;
    }

    // The release commits the shape, a click too, whose shape is the one heixel.
    bool on_left_up(tool_event& event) override {
        // The constrained end pixel is turned back into a heixel and written into the event, so
        // that commit_shape sees the end the band showed and not the raw pointer.
        map_pane& map = pane();
        map.marquee_paused = false;
        if (event.position.from_map) {
            const int_point end = end_pixel(event);
            const auto [heixel, inside] = map.pane_to_heixel(end);
            event.position.pane_x = end.x;
            event.position.pane_y = end.y;
            event.position.column = heixel.x;
            event.position.row = heixel.y;
            event.position.inside = inside;
        }
        // The band goes before the edit. Once the edit has repainted the window, inverting the
        // band would draw it instead of removing it, and an error in commit_shape would leave it
        // standing.
        hide_band();
        commit_shape(event);
        return true;
    }

    bool on_right_down(tool_event&) override { return false; }
    bool on_right_drag(tool_event&) override { return false; }
    bool on_right_up(tool_event&) override { return false; }

private:
    static constexpr int width_field = 0;
    static constexpr int stroke_field = 1;
    static constexpr int fill_field = 2;

    bool is_line() const { return kind_.shape == shape_kind::line; }

    // Conversion errors leave the caller before anything is drawn.
    void read_settings() {
        // Each text is converted anew through the document. Under add and subtract an elevation is
        // an amount to raise or lower by, so it converts as a span; under the other modes it is a
        // height. The fill text is converted for a line too, where it keeps its initial "0.0 px".
        const doc_state& state = document();
        stroke_width_ = bound_to(state, stroke_width_text_).to_pixel_distance();
        const bool is_difference = blend_mode_ == merge_mode::add || blend_mode_ == merge_mode::subtract;
        const auto raw = [&](const elev_measure& text) {
            const elev_measure bound = bound_to(state, text);
            return is_difference ? bound.to_raw_span() : bound.to_raw();
        };
        fill_elev_ = raw(fill_elev_text_);
        stroke_elev_ = raw(stroke_elev_text_);
        // The limits come after the conversions. A width of 150 heixels becomes 100 and one of -2
        // becomes 0, and the field then shows the number in use.
        if (stroke_width_ > widest_stroke) set_stroke_width(widest_stroke, "100 px");
        if (stroke_width_ < 0) set_stroke_width(0, "0.0 px");
    }

    // Changes the number and its text together; otherwise the next read_settings would bring the
    // old width back.
    void set_stroke_width(double width, const char* text) {
        stroke_width_ = width;
        stroke_width_text_.text = text;
        refresh_settings();
    }

    // Used by both the drag and the release, so that band and shape end at the same place. The
    // angle is measured in pane pixels from the press, not from start_, which is a heixel.
    int_point end_pixel(const tool_event& event) const {
        return quorin::constrain_to_45_degrees(shift_held(event), pixel_of(press_pos), pixel_of(event.position));
    }

    // While the two ends are one pixel the shape has no direction, and no band.
    void show_band(int_point from, int_point to) {
        // The old band goes first, so a conversion error while a line's band is being built leaves
        // none on the window and shown_band_ empty. The new one is stored after it is shown, with
        // the very pixels that hide_band will invert.
        hide_band();
        if (from == to) return;
        rubber_band band(pane().surface().window_image().size());
        switch (kind_.shape) {
            case shape_kind::line: add_line_band(band, from, to); break;
            case shape_kind::rectangle: add_rectangle_band(band, from, to); break;
            case shape_kind::ellipse: add_ellipse_band(band, from, to); break;
        }
        band.invert_on(pane());
        shown_band_ = std::move(band);
    }

    // With no band shown this does nothing, so a click and repeated calls need no check.
    void hide_band() {
        if (shown_band_) shown_band_->invert_on(pane());
        shown_band_.reset();
    }

    // Each edge with a wide stroke beside it, which shows on any ground.
    static void add_edges(rubber_band& band, std::span<const DPoint> corners, bool closed) {
        const DPoint beside{1, 1};
        // Corners must not be empty, or the open count would wrap round. With 3 corners a closed
        // outline has 3 edges, the last from corner 2 back to 0, and an open one has 2.
        const std::size_t edges = closed ? corners.size() : corners.size() - 1;
        for (const int width : {3, 1}) {
            // The wide strokes are moved one pixel right and down. Where they overlap the thin
            // ones the band keeps each pixel once, so the overlap is inverted and not cancelled.
            for (std::size_t i = 0; i < edges; ++i) {
                const DPoint from = corners[i];
                const DPoint to = corners[(i + 1) % corners.size()];
                if (width == 3) {
                    band.add_segment(from + beside, to + beside, width);
                } else {
                    band.add_segment(from, to, width);
                }
            }
        }
    }

    // The outline of the stroke as it will be drawn, at least one heixel wide.
    void add_line_band(rubber_band& band, int_point from, int_point to) {
        read_settings();
        // This changes the setting itself, so after a drag the release draws at least one heixel
        // wide too. A click shows no band and skips this, and its narrower width stands.
        if (stroke_width_ < 1) set_stroke_width(1, "1.0 px");
        const map_zoom zoom = pane().zoom();
        // From heixels to pane pixels: a stroke of 5 is 10 pixels at zoom 2/1 and 1.25 at 1/4. The
        // width is a double, so no fraction is lost.
        const double width = stroke_width_ * zoom.numerator / zoom.denominator;
        const std::array<DPoint, 4> quad = quorin::segment_to_quad(to_dpoint(from), to_dpoint(to), width);
        // Corners 3 and 2 change places because add_edges joins each corner to the next, and the
        // outline has to go round the quad without crossing itself.
        const std::array<DPoint, 4> corners{to_dpoint(rounded(quad[0])), to_dpoint(rounded(quad[1])),
                                            to_dpoint(rounded(quad[3])), to_dpoint(rounded(quad[2]))};
        add_edges(band, corners, true);
    }

    // A drag from (10, 10) to (50, 30) gives the corners (10, 10), (50, 10), (50, 30) and (10,
    // 30). The wider box is moved by one pixel: along the top its stroke covers rows 10 and 11,
    // and the thin one covers row 10 again, which still counts once.
    static void add_rectangle_band(rubber_band& band, int_point from, int_point to) {
        const auto box = [](int_point a, int_point b) {
            return std::array<DPoint, 4>{to_dpoint(a), DPoint{double(b.x), double(a.y)}, to_dpoint(b),
                                         DPoint{double(a.x), double(b.y)}};
        };
        const int_point beside{1, 1};
        const std::array<DPoint, 4> outer = box(from + beside, to + beside);
        const std::array<DPoint, 4> inner = box(from, to);
        for (std::size_t i = 0; i < 4; ++i) band.add_segment(outer[i], outer[(i + 1) % 4], 2);
        for (std::size_t i = 0; i < 4; ++i) band.add_segment(inner[i], inner[(i + 1) % 4], 1);
    }

    static void add_ellipse_band(rubber_band& band, int_point from, int_point to) {
        const quorin::int_rect box = quorin::int_rect::between(from, to);
        const int rx = (box.right - box.left) / 2;
        const int ry = (box.bottom - box.top) / 2;
        const DPoint centre{static_cast<double>((box.left + box.right) / 2),
                            static_cast<double>((box.top + box.bottom) / 2)};
        // About one segment for every 16 pixels round a circle of the larger radius. A radius of
        // 100 gives 39 segments; a radius of 30 would give 12 and is raised to 20.
        constexpr double segments_per_radius = 0.0625 * 2 * quorin::pi;
        constexpr int fewest_segments = 20;
        const int count = std::max(fewest_segments, quorin::round_to_int(std::max(rx, ry) * segments_per_radius));

        std::vector<DPoint> points(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The angle stops one step short of the full turn, and the closed outline adds the
            // edge from the last point to the first.
            const double angle = 2 * quorin::pi * i / count;
            points[static_cast<std::size_t>(i)] = centre + DPoint{rx * std::cos(angle), ry * std::sin(angle)};
        }
        add_edges(band, points, true);
    }

    void commit_shape(const tool_event& release) {
        // Read again here, because a click, a rectangle or an ellipse has converted nothing yet.
        // An error leaves before the edit is made.
        read_settings();
        auto edit = std::make_unique<shape_draw_edit>(kind_.shape);
        edit->flags.repaint_now = true;
        shape_drawing shape{.stroke_elev = stroke_elev_,
                            .line_width = stroke_width_,
                            .from = start_,
                            .to = heixel_of(release.position),
                            .blend_mode = blend_mode_};
        // The settings that the shape does not have keep the defaults of shape_drawing.
        if (is_line()) {
            shape.antialias = antialias_;
        } else {
            shape.fill = fill_;
            shape.fill_elev = fill_elev_;
        }
        edit->set_shape(shape);
        document().perform_edit(std::move(edit));
    }

    shape_tool_kind kind_;
    int_point start_;
    // The band now on the window, or empty when there is none.
    std::optional<rubber_band> shown_band_;

    // The settings as typed, converted for the document at each use.
    elev_measure fill_elev_text_{"0.0 px"};
    elev_measure stroke_elev_text_{"0.0 px"};
    ground_measure stroke_width_text_{"1.0 px"};
    merge_mode blend_mode_ = merge_mode::replace;
    bool fill_ = false;       // rectangle and ellipse
    bool antialias_ = false;  // line

    // Results of the last read_settings, which has to run before they are used. The elevations are
    // raw heights or raw spans, depending on the blend mode, and the width is in heixels.
    double fill_elev_ = 0;
    double stroke_elev_ = 0;
    double stroke_width_ = 1;
};

}  // namespace

// Each factory makes a tool with settings of its own, so a width or blend mode set for one shape
// does not carry over to the others.
std::unique_ptr<tool> make_line_tool() {
    return std::make_unique<shape_tool>(shape_tool_kind{tool_id::line, "Line Shape", shape_kind::line});
}

std::unique_ptr<tool> make_rectangle_shape_tool() {
    return std::make_unique<shape_tool>(shape_tool_kind{tool_id::rectangle, "Rectangle Shape", shape_kind::rectangle});
}

std::unique_ptr<tool> make_ellipse_shape_tool() {
    return std::make_unique<shape_tool>(shape_tool_kind{tool_id::ellipse, "Ellipse Shape", shape_kind::ellipse});
}

}  // namespace mesaform
