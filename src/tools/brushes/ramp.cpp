// Ramp: a drag draws a slope from the primary user elevation to the secondary, along the drag or around its start.
#include <cmath>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/numbers/angles.h"
#include "foundation/text/format_text.h"
#include "heightfield/operations/ramp_fill.h"
#include "heightfield/operations/ramp_params.h"
#include "settings/user_elevs.h"
#include "tools/brushes/brush_tools.h"
#include "tools/tool.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "ui/drag_constraint.h"
#include "ui/status/status_text.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::merge_mode;
using quorin::ramp_params;

// The measure must be bound to the document's coordinate system before it is set, as its x and z
// texts are written in that system's terms.
std::string ground_text(const doc_state& state, int_point heixel) {
    ground_point_measure point;
    point.bind(state.coordsys());
    point.set_from_pixel_point(heixel);
    return point.x.text + ", " + point.z.text;
}

// What is added or subtracted is a difference, which knows nothing of the elevations' base.
float ramp_value(const doc_state& state, const elev_measure& elevation, merge_mode merge) {
    const elev_measure bound = bound_to(state, elevation);
    // In the other merge modes the value is an elevation in its own right and goes through to_raw.
    const bool is_difference = merge == merge_mode::add || merge == merge_mode::subtract;
    return static_cast<float>(is_difference ? bound.to_raw_span() : bound.to_raw());
}

// Holds a complete copy of the ramp, end values included, so performing it does not depend on the
// tool's settings or on the user elevations of that moment.
class ramp_draw_edit : public hf_edit {
public:
    ramp_draw_edit(const doc_state& state, const ramp_params& ramp)
        : hf_edit({"Draw Ramp", {}, {}}, {.shows_progress = true, .repaint_now = true}), ramp_(ramp) {
        description = quorin::format_text("%s ramp tool from %s to %s", ramp.radial ? "Radial" : "Linear",
                                          ground_text(state, ramp.start).c_str(), ground_text(state, ramp.end).c_str());
    }

    void perform(doc_state& state) override { ramp_fill(state.hf, ramp_); }

private:
    ramp_params ramp_;
};

// Not a brush: the drag only previews, and the document changes once, on release.
class ramp_tool : public tool {
public:
    ramp_tool() : tool(tool_id::ramp, "Ramp") {}

    void build_settings_panel(tool_settings_panel& panel) override {
        tool::build_settings_panel(panel);
        panel.add_list("Ramp:", {"Linear", "Radial"});
        panel.add_list("Style:", {"Sharp", "Smooth", "Convex", "Concave"});
        panel.add_blend_mode_picker();
    }

    // The casts here and in settings_text_changed tie the order of the list entries to the enums
    // ramp_profile and merge_mode. Index 1 of the first list means radial.
    void show_settings(tool_settings_panel& panel) override {
        panel.select(type_list, choices_.radial ? 1 : 0);
        panel.select(style_list, static_cast<int>(choices_.profile));
        panel.select(merge_list, static_cast<int>(choices_.merge));
    }

    void settings_text_changed(tool_settings_panel& panel) override {
        choices_.radial = panel.selection(type_list) == 1;
        choices_.profile = static_cast<quorin::ramp_profile>(panel.selection(style_list));
        choices_.merge = static_cast<merge_mode>(panel.selection(merge_list));
    }

private:
    static constexpr int type_list = 0;
    static constexpr int style_list = 1;
    static constexpr int merge_list = 2;

    bool on_hover(tool_event& event) override {
        set_cursor_resource(cursor_id::crosshair);
        draw_outline_at_current();
        return tool::on_hover(event);
    }

    // The marquee stays paused for the whole drag, and on_left_up must resume it.
    bool on_left_down(tool_event&) override {
        pane().marquee_paused = true;
        return true;
    }

    bool on_left_drag(tool_event& event) override {
        // A position that is not from the map has no pixel to draw to, so the event is consumed
        // and the last line stays.
        if (!event.position.from_map) return true;
        set_cursor_resource(cursor_id::crosshair);
        // Back on the pressed pixel there is no direction to report; atan2(0, 0) would show up as
        // an angle of 0.
        if (pixel_of(event.position) == pixel_of(press_pos)) {
            set_status_text("_");
        } else {
            // The angle and the line both use the constrained end, and so agree with the ramp that
            // a release on the map would lay.
            show_angle(end_pixel(event) - pixel_of(press_pos));
            draw_rubber_band(pixel_of(press_pos), end_pixel(event));
        }
        return true;
    }

    // Resuming the marquee and repainting come before the test for a click, so that a press
    // without a drag leaves neither a paused marquee nor a stray line.
    bool on_left_up(tool_event& event) override {
        pane().marquee_paused = false;
        pane().invalidate_pixels();  // takes the rubber band away
        if (press_was_click()) return true;

        // Starts from the panel's choices and fills in the ends and their values on the copy,
        // leaving choices_ as it was.
        ramp_params ramp = choices_;
        ramp.start = heixel_of(press_pos);
        // On the map, the constrained pane pixel is converted to the grid. A position from
        // elsewhere is taken as it is, without the 45 degree constraint.
        ramp.end =
            event.position.from_map ? pane().pane_to_grid_checked(end_pixel(event)).point : heixel_of(event.position);
        // Depends on the merge mode, which the copy from choices_ has already set.
        ramp.start_value = ramp_value(document(), user_elevations().primary, ramp.merge);
        ramp.end_value = ramp_value(document(), user_elevations().secondary, ramp.merge);
        document().perform_edit(std::make_unique<ramp_draw_edit>(document(), ramp));
        return true;
    }

    // The right button is refused on press and release alike; it has no second meaning for a ramp.
    bool on_right_down(tool_event&) override { return false; }
    bool on_right_up(tool_event&) override { return false; }

    // The constraint is measured from the press and applies only while Shift is down.
    int_point end_pixel(const tool_event& event) const {
        return quorin::constrain_to_45_degrees(shift_held(event), pixel_of(press_pos), pixel_of(event.position));
    }

    static void show_angle(int_point drag) {
        // Pane rows count downwards, so a positive angle turns clockwise on screen. A drag of (10,
        // 10) reads 45.000 degrees clockwise and (10, -10) reads 45.000 counterclockwise.
        const double angle = quorin::to_degrees(std::atan2(drag.y, drag.x));
        set_status_text(quorin::format_text("Angle: %.3f degrees %s", std::abs(angle),
                                            angle >= 0 ? "clockwise" : "counterclockwise"));
    }

    // Nothing here erases the previous line, so the pane is painted afresh first. Both strokes go
    // into the composite, and draw_now then shows them together.
    void draw_rubber_band(int_point from, int_point to) const {
        pane().paint();
        quorin::drawing_context dc(pane().composite());
        // The wide white line goes first and the default pen over it, which leaves a white edge on
        // both sides. In the other order the white would cover the thin line.
        for (const quorin::pen& pen : {quorin::pen{quorin::packed_color::white(), 3}, quorin::pen{}}) {
            dc.set_pen(pen);
            dc.line(from, to);
        }
        pane().draw_now();
    }

    ramp_params choices_;  // all but the ends and their elevations
};

}  // namespace

std::unique_ptr<tool> make_ramp_tool() {
    return std::make_unique<ramp_tool>();
}

}  // namespace mesaform
