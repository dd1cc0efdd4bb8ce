/*
 * Moves, turns and resizes the texture draped over the heightfield by dragging on the map. The
 * press finds the part that was hit and records the texture's placement and the pixel geometry
 * around it. Each drag then works out the placement from those records rather than from the
 * previous drag, so rounding does not build up. The release announces the change if a drag made
 * one, and brings the scene up to date.
 */
#include "tools/view_tools/texture_placer.h"

#include <array>
#include <cmath>
#include <utility>

#include "foundation/geometry/polygon.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/scene/scene_rendering.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::FPoint;
using quorin::int_point;

constexpr int handle_reach = 7;  // pixels, either way
constexpr double half_turn = 3.1415925;
// Pixels on either side of the anchor: long enough for a segment to serve as a line.
constexpr float far_along = 10000;

// The sizing cursors in the order in which a turning texture steps through them.
constexpr std::array sizing_cycle{cursor_id::size_north_south, cursor_id::size_nw_se, cursor_id::size_west_east,
                                  cursor_id::size_ne_sw};

// Outline indices run from 0 to 7 and skip the middle of a three by three grid, so 3 stays 3 but 4
// becomes 5.
int grid_number(int outline_index) {
    return outline_index < 4 ? outline_index : outline_index + 1;
}

int outline_index(int grid) {
    return grid < 4 ? grid : grid - 1;
}

FPoint as_point(int_point pixel) {
    return {static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
}

float length(FPoint v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

FPoint unit(FPoint v) {
    const float size = length(v);
    // A zero vector stays zero instead of being divided by its length.
    return size > 0 ? FPoint{v.x / size, v.y / size} : FPoint{};
}

double degrees_of(FPoint v) {
    return std::atan2(v.y, v.x) * 180 / half_turn;
}

FPoint rotated(FPoint v, float degrees) {
    const quorin::DPoint turned = quorin::rotate_point_2d(quorin::DPoint{v.x, v.y}, degrees);
    return {static_cast<float>(turned.x), static_cast<float>(turned.y)};
}

// The sector of an angle, counted in eighths of a turn from the upright, and folded onto a half turn.
int sector_of(float angle) {
    // Tests a range and the one half a turn further on, since a sizing cursor looks the same both
    // ways: 250 lies between 247.5 and 292.5 and gives 2, as 70 does.
    const auto within = [angle](float low, float high) {
        return (angle >= low && angle < high) || (angle >= low + 180 && angle < high + 180);
    };
    if (within(22.5f, 67.5f)) return 1;
    if (within(67.5f, 112.5f)) return 2;
    if ((angle >= 112.5f && angle < 157.5f) || (angle >= 292.5f && angle <= 337.5f)) return 3;
    return 0;
}

int upright_step(int handle) {
    switch (handle) {
        case 0:
        case 8: return 1;
        case 2:
        case 6: return 3;
        case 3:
        case 5: return 2;
        default: return 0;  // 1 and 7
    }
}

}  // namespace

// Adds the handle's step on an upright texture to the texture's turn. Handle 0 at 45 degrees gives
// 1 + 1 = 2, the west-east cursor.
int sizing_cursor_step(int handle, float angle) {
    return (upright_step(handle) + sector_of(angle)) % 4;
}

bool tx_placer_tool::is_active() const {
    const view* shown = attached_view();
    return shown && shown->hf_vis.texture.image() && shown->map().hf_do_tx();
}

FPoint tx_placer_tool::outline_point(int index) const {
    return as_point(pane().texture_handle_point(index));
}

int tx_placer_tool::hit_test(int_point pixel) const {
    // Handles are tested before the area, so a handle wins over the texture beneath it. Where two
    // overlap, the lower index wins.
    for (int index = 0; index < map_pane::texture_handle_count; ++index) {
        const int_point point = pane().texture_handle_point(index);
        if (std::abs(pixel.x - point.x) <= handle_reach && std::abs(pixel.y - point.y) <= handle_reach) {
            return grid_number(index);
        }
    }
    std::array<quorin::DPoint, 4> corners;
    // Follows the outline from corner to corner; in the order 0, 2, 5, 7 the sides would cross.
    for (std::size_t corner = 0; const int index : {0, 5, 7, 2}) {
        const int_point point = pane().texture_handle_point(index);
        corners[corner++] = {static_cast<double>(point.x), static_cast<double>(point.y)};
    }
    return quorin::point_in_polygon(corners, {static_cast<double>(pixel.x), static_cast<double>(pixel.y)}) ? inside
                                                                                                           : outside;
}

void tx_placer_tool::set_cursor(bool pressed, const pointer_position& position) {
    if (!is_active() || !position.from_map) return show_arrow_cursor();
    // While the button is held, the part and angle of the press decide the cursor, wherever the
    // pointer has got to.
    const bool held = pressed || left_held;
    const int handle = held ? handle_ : hit_test(pixel_of(position));
    const float angle = held ? press_angle_ : attached_view()->hf_vis.texture.angle;
    if (handle == inside) return set_cursor_resource(cursor_id::texture_move);
    if (handle == outside) return set_cursor_resource(cursor_id::camera_aim);
    set_cursor_resource(sizing_cycle[sizing_cursor_step(handle, angle)]);
}

void tx_placer_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    panel.add_label("Drag to move or resize texture.");
}

bool tx_placer_tool::on_hover(tool_event& event) {
    show_pointer_status(event.position);
    set_cursor(false, event.position);
    return true;
}

bool tx_placer_tool::on_left_down(tool_event& event) {
    if (!is_active() || !event.position.from_map) return false;
    const quorin::texdrape& texture = attached_view()->hf_vis.texture;
    press_offset_ = {texture.offset_x, texture.offset_z};
    press_angle_ = texture.angle;
    press_scale_ = {texture.scale_x, texture.scale_z};
    centre_ = as_point(pane().texture_point({0.5f, 0.5f}));
    const FPoint press = as_point(pixel_of(event.position));
    press_dir_ = unit({press.x - centre_.x, press.y - centre_.y});

    handle_ = hit_test(pixel_of(event.position));
    edge_handle_ = false;
    // Until a drag succeeds, the release has no change to announce.
    placed_ = false;
    if (handle_ == inside || handle_ == outside) return true;

    const int index = outline_index(handle_);
    handle_point_ = outline_point(index);
    // Indices of opposite handles add up to 7: 0 faces 7, and 3 faces 4.
    anchor_point_ = outline_point(7 - index);
    edge_handle_ = index == 1 || index == 3 || index == 4 || index == 6;
    if (!edge_handle_) {
        // Turned by the press angle, as resize turns its own diagonal, so that the two can be
        // compared axis by axis.
        press_diagonal_ = rotated({handle_point_.x - anchor_point_.x, handle_point_.y - anchor_point_.y}, press_angle_);
    }
    return true;
}

bool tx_placer_tool::on_left_drag(tool_event& event) {
    if (!is_active() || !event.position.from_map) return false;
    set_cursor(true, event.position);
    quorin::texdrape& texture = attached_view()->hf_vis.texture;
    const quorin::heightfield& hf = heightfield();

    if (handle_ == inside) {
        texture.offset_x = press_offset_.x + static_cast<float>(drag_offset.x) / static_cast<float>(hf.width());
        texture.offset_z = press_offset_.y + static_cast<float>(drag_offset.y) / static_cast<float>(hf.breadth());
    } else if (handle_ == outside) {
        const FPoint now = as_point(pixel_of(event.position));
        FPoint towards = unit({now.x - centre_.x, now.y - centre_.y});
        // On the centre's own pixel there is no direction, so the x axis stands in.
        if (towards.x == 0 && towards.y == 0) towards = {1, 0};
        // From a press angle of 30, a press to the right of the centre and a pointer straight
        // below it give 30 + (0 - 90) = -60, which becomes 300.
        double angle = std::fmod(press_angle_ + (degrees_of(press_dir_) - degrees_of(towards)), 360.0);
        if (angle < 0) angle += 360;
        // An angle just under 360 can round up to 360 as a float; it is stored as 0 to keep the
        // range below 360.
        texture.angle = static_cast<float>(angle) < 360 ? static_cast<float>(angle) : 0;
    } else if (!resize(event)) {
        return false;
    }
    texture.update_transform();
    placed_ = true;
    pane().invalidate_heixels();
    return true;
}

// Works out scale and centre from the press. Every refusal comes before the first write to the
// texture, so a refused drag leaves the last accepted placement.
bool tx_placer_tool::resize(const tool_event& event) {
    quorin::texdrape& texture = attached_view()->hf_vis.texture;
    const bool proportional = shift_held(event);
    const bool about_centre = control_held(event);
    FPoint scale = press_scale_;
    FPoint anchor = about_centre ? centre_ : anchor_point_;
    const FPoint reach{handle_point_.x - anchor.x, handle_point_.y - anchor.y};
    // A handle on its anchor's pixel has no direction to resize in.
    if (length(reach) == 0) return false;
    const FPoint along = unit(reach);
    const FPoint now = as_point(pixel_of(event.position));
    const FPoint pulled{now.x - anchor.x, now.y - anchor.y};
    // Refuses a pointer on the anchor or behind it, where the distance along the line would no
    // longer tell the side.
    if ((pulled.x == 0 && pulled.y == 0) || pulled.x * along.x + pulled.y * along.y < 0) return false;
    // Projects the pointer onto the line through anchor and handle, so sideways movement has no
    // effect on the distance.
    const FPoint nearest =
        quorin::closest_point_on_segment({anchor.x - far_along * along.x, anchor.y - far_along * along.y},
                                         {anchor.x + far_along * along.x, anchor.y + far_along * along.y}, now);
    const float distance = length({nearest.x - anchor.x, nearest.y - anchor.y});

    if (edge_handle_ || proportional) {
        // With the handle 100 pixels from its anchor and the pointer projected at 150, the factor
        // is 1.5 and the centre goes 75 pixels from the anchor.
        const float factor = distance / length(reach);
        if (!(factor > 0)) return false;
        if (!about_centre) move_centre_to({anchor.x + along.x * distance / 2, anchor.y + along.y * distance / 2});
        // Handles 3 and 5 scale x alone; 1 and 7 scale y alone.
        if (edge_handle_ && !proportional) {
            (handle_ == 3 || handle_ == 5 ? scale.x : scale.y) *= factor;
        } else {
            scale.x *= factor;
            scale.y *= factor;
        }
    } else {
        if (about_centre) anchor = outline_point(7 - outline_index(handle_));
        const FPoint diagonal = rotated({now.x - anchor.x, now.y - anchor.y}, press_angle_);
        // The texture is never mirrored, nor squeezed to nothing along an axis.
        const auto same_side = [](float a, float b) { return (a > 0 && b > 0) || (a < 0 && b < 0); };
        if (!same_side(diagonal.x, press_diagonal_.x) || !same_side(diagonal.y, press_diagonal_.y)) return false;
        // Each axis gets its own ratio. The check above also rules out a zero divisor.
        scale.x *= diagonal.x / press_diagonal_.x;
        scale.y *= diagonal.y / press_diagonal_.y;
        if (!about_centre) move_centre_to({(now.x + anchor.x) / 2, (now.y + anchor.y) / 2});
    }
    // Ctrl may be pressed partway through a drag, after earlier steps have moved the centre, so
    // the offset of the press is put back.
    if (about_centre) {
        texture.offset_x = press_offset_.x;
        texture.offset_z = press_offset_.y;
    }
    texture.scale_x = scale.x;
    texture.scale_z = scale.y;
    return true;
}

void tx_placer_tool::move_centre_to(FPoint pixel) {
    // Rounded because pane_to_grid is given whole pixels.
    const int_point whole{static_cast<int>(std::round(pixel.x)), static_cast<int>(std::round(pixel.y))};
    const FPoint on_grid = pane().pane_to_grid(whole).point;
    const quorin::heightfield& hf = heightfield();
    quorin::texdrape& texture = attached_view()->hf_vis.texture;
    // The offset is a fraction of the grid's span: column 50 on a grid 101 wide gives 0.5.
    texture.offset_x = on_grid.x / static_cast<float>(hf.width() - 1);
    texture.offset_z = on_grid.y / static_cast<float>(hf.breadth() - 1);
}

bool tx_placer_tool::on_left_up(tool_event&) {
    if (!is_active()) return true;
    view& shown = *attached_view();
    // The view keeps the placement, so it has changed.
    if (std::exchange(placed_, false)) shown.hf_vis.texture.notify_changed();
    // Drags ask only for the map to be repainted, so the scene is redrawn here, once the button is
    // up.
    if (shown.scene().hf_do_tx()) {
        const fast_interrupt_state thorough(shown, false);
        shown.scene().redraw();
        shown.scene().surface().update_window();
    }
    return true;
}

}  // namespace mesaform
