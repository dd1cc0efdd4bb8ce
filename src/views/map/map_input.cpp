// The pointer, the wheel and dropped files, and what tools ask about them.
#include <QCursor>
#include <QEvent>
#include <array>
#include <utility>

#include "document/doc.h"
#include "document/document_hooks.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/message_box.h"
#include "heightfield/surface/sampling.h"
#include "platform/input/input_gate.h"
#include "ui/cursors.h"
#include "ui/exception_relay.h"
#include "views/input/pointer_input_context.h"
#include "views/main_window_services.h"
#include "views/map/map_commands.h"
#include "views/map/map_pane.h"
#include "views/map/overlays/map_overlays.h"
#include "views/map/overlays/pointer_feedback.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::int_point;

constexpr int wheel_notch = 120;

// Fine wheels report fractions of a notch.
int unused_wheel_delta = 0;

// Corners and edge middles, row by row, without the centre. A handle's index is its place here, so
// a new order would give the same index to another handle.
constexpr std::array<quorin::FPoint, map_pane::texture_handle_count> texture_handles{
    {{0, 0}, {0.5f, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {0.5f, 1}, {1, 1}}};

}  // namespace

// While a button is down, the tool that took the press stays in charge, even when the current tool
// is another, as with a middle-button pan.
pointer_tool* map_pane::active_tool() {
    const pointer_input_context& input = pointer_input();
    return input.down() && input.tool() ? input.tool() : tools().current_tool();
}

// Does not look at the current tool: a middle-button pan with a brush chosen is no stroke.
// Painting withholds the overlays while this is true.
bool map_pane::is_brushing() {
    const pointer_input_context& input = pointer_input();
    return input.down() && input.tool() && input.tool()->is_brush_tool();
}

// ---- The pointer input port ----

void map_pane::fill_event(int_point point, const pointer_tool*, MSF_TOOL_EVENT_CODE, pointer_position& position) {
    const auto [grid, inside] = pane_to_grid(point);
    const int_point heixel = pane_to_heixel(point).point;
    const quorin::FPoint centred = pane_to_centred(point).point;

    position.from_map = true;
    position.pane_x = point.x;
    position.pane_y = point.y;
    position.inside = inside;
    position.grid_x = grid.x;
    position.grid_z = grid.y;
    position.column = heixel.x;
    position.row = heixel.y;
    position.centred_x = centred.x;
    position.centred_z = centred.y;
    // Off the heightfield, the elevations stay as the caller left them.
    if (!inside) return;

    const quorin::heightfield& hf = document().hf;
    // The flag was judged by the grid position, not by this heixel, so the heixel is clamped
    // before an elevation is read with it.
    const int_point post = hf.extents().clamp_point(heixel);
    position.elevation = interpolated_elevation(hf, grid.x, grid.y);
    position.heixel_elevation = hf.elevation(post.x, post.y);
}

pointer_tool* map_pane::tool_for_button(pointer_button& button) {
    pointer_tool* tool = tools().current_tool();
    if (button == pointer_button::middle) {
        // The caller's button is changed too, so that a middle press goes on as a left press of
        // the pan tool.
        button = pointer_button::left;
        tool = tools().tool_at(tool_id::pan);
    }
    return tool && document().may_use_tool(tool->usable_while_floating()) ? tool : nullptr;
}

void map_pane::hover_done(pointer_tool*, const pointer_position& position) {
    move_pointer_feedback(int_point{position.pane_x, position.pane_y});
}

// The feedback goes now: a later paint would wipe out a part of what the tool draws on the window.
void map_pane::before_down(pointer_tool*, int_point point) {
    move_pointer_feedback(point);
}

void map_pane::before_drag(pointer_tool*, int_point point) {
    // Only noted, with nothing drawn and no check against the pane, so during a drag the pointer
    // may lie off the pane.
    pointer_ = point;
}

void map_pane::after_up(pointer_tool* tool, int_point point) {
    if (tool) document().update_brush_limit_mask();
    // Does its work only once is_brushing() is false. It comes before the feedback, so that a
    // paint from there already shows the finished stroke.
    catch_up_with_stroke();
    move_pointer_feedback(point);
}

// ---- What follows the pointer ----

void map_pane::move_pointer_feedback(std::optional<int_point> point) {
    // Set before the feedback is measured, which is done for the pane as it then stands. A point
    // off the pane counts as no pointer.
    pointer_ = point && pane_bounds().contains(*point) ? point : std::nullopt;
    // The old place has to be redrawn along with the new one. The stored area is emptied here
    // because compose adds to it again.
    const quorin::pixel_rect changed =
        std::exchange(feedback_area_, {}).united(pointer_feedback(*this, active_tool()).area());
    if (changed.is_empty()) return;
    invalidate_pixels(changed);
    paint();
}

bool map_pane::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Leave) {
        pointer_.reset();
        if (!feedback_area_.is_empty()) invalidate_pixels(std::exchange(feedback_area_, {}));
    }
    // False lets the event go on to its receiver; this only watches.
    return false;
}

void map_pane::refresh_tool_cursor() {
    pointer_tool* tool = tools().current_tool();
    if (!tool) return;

    attach_tool(*tool);
    const QPoint seen = surface().mapFromGlobal(QCursor::pos());
    // With no pointer noted, the screen's cursor position is used. It may be off the pane, and
    // then the tool gets only the pixel and from_map.
    const int_point point = pointer_.value_or(int_point{seen.x(), seen.y()});
    pointer_position position{.pane_x = point.x, .pane_y = point.y, .from_map = true};
    if (pane_bounds().contains(point)) fill_event(point, tool, MSF_TOOL_HOVER, position);
    set_cursor_window(&surface());
    tool->set_cursor(false, position);
    tool->show_pointer_status(position);
    if (tool->is_brush_tool() && pointer_) move_pointer_feedback(pointer_);
}

// ---- For tools ----

int_point map_pane::scene_point_to_pane(const quorin::FVector& point) const {
    return grid_point_to_pane(owner().scene_to_grid_xz(point));
}

located<int_point> map_pane::pane_to_selection(int_point pixel) const {
    const hf_selection& selection = document().selection;
    const auto [heixel, inside] = pane_to_heixel(pixel);
    // The point is shifted by the float offset, but the selection is tested with the unshifted
    // heixel. With an offset of (10, 5), heixel (12, 9) gives the point (2, 4).
    return {selection.is_floating() ? heixel - selection.float_offset() : heixel,
            inside && selection.has_selection() && selection.is_selected_at(heixel)};
}

hf_marker* map_pane::marker_at(int_point pixel) const {
    return overlays_->markers.marker_at(pixel);
}

std::vector<int_point> map_pane::selected_marker_pixels() const {
    return overlays_->markers.selected_pixels();
}

void map_pane::show_marker_ghosts(std::span<const int_point> centres) {
    paint();  // so that the composite has what lies under the ghosts
    quorin::current_device_context window(surface());
    // Ghosts are drawn on the window alone, so the composite still holds the picture that wipes
    // them out. They may overhang the pane, hence the intersection. A call with no centres only
    // wipes.
    const quorin::pixel_rect erased = std::exchange(ghost_area_, {}).intersected(pane_bounds());
    if (!erased.is_empty()) window.blit(erased.top_left(), composite_, erased);
    for (const int_point centre : centres) {
        ghost_area_ = ghost_area_.united(overlays_->markers.draw_ghost(window, centre));
    }
}

int_point map_pane::texture_point(quorin::FPoint uv) const {
    const quorin::FPoint on_grid = owner().hf_vis.texture.inverse_transform_uv(uv);
    // The second texture coordinate runs against the rows: on a grid of 101 by 101, an on_grid of
    // (0.25, 0.25) is column 25, row 75.
    return grid_point_to_pane({on_grid.x * (grid_size().width - 1), (1 - on_grid.y) * (grid_size().height - 1)});
}

int_point map_pane::texture_handle_point(int index) const {
    return texture_point(texture_handles.at(index));
}

std::vector<int_point> map_pane::texture_handle_points() const {
    std::vector<int_point> points;
    for (int index = 0; index < texture_handle_count; ++index) points.push_back(texture_handle_point(index));
    return points;
}

// A timer is kept once it is made, since a tool may stop it from inside its own tick.
void map_pane::start_tool_timer(int timer, int milliseconds) {
    const auto [entry, is_new] = tool_timers_.try_emplace(timer);
    // Connected once only, as a second connection would call on_timer twice for a tick. Starting a
    // timer that already runs restarts it with the new interval.
    if (is_new) {
        connect(&entry->second, &QTimer::timeout, this, quorin::relayed([timer] {
            pointer_tool* tool = active_tool();
            if (tool && !quorin::input_gate_closed()) tool->on_timer(timer);
        }));
    }
    entry->second.start(milliseconds);
}

void map_pane::stop_tool_timer(int timer) {
    if (const auto entry = tool_timers_.find(timer); entry != tool_timers_.end()) entry->second.stop();
}

// ---- The wheel, the menu and dropped files ----

void map_pane::on_wheel(int delta, bool shift_held) {
    unused_wheel_delta += delta;
    // Division rounds towards zero and the remainder keeps its sign, so this serves both
    // directions. Three turns of 50 add up to 150: the third gives one notch and leaves 30.
    const int notches = unused_wheel_delta / wheel_notch;
    unused_wheel_delta %= wheel_notch;

    const int_point fixed = pointer_.value_or(pane_centre());
    for (int notch = 0; notch < notches; ++notch) zoom_in(fixed, shift_held);
    for (int notch = 0; notch > notches; --notch) zoom_out(fixed, shift_held);
}

void map_pane::show_context_menu(int_point point) {
    quorin::show_context_menu(*this, surface().mapToGlobal(QPoint(point.x, point.y)), map_context_menu(document()));
}

void map_pane::drop_files(std::span<const quorin::pathspec> files) {
    if (files.size() == 1 && !files.front().has_extension_in("MVS|TGA|BMP|PNG")) {
        return owner().scene().drop_files(files);
    }
    if (files.size() > 1) {
        quorin::message_box("Only one file can be dropped onto the map pane at a time.", quorin::message_kind::warning);
    } else if (const auto& load = document_hooks().load_selection; load && !files.empty()) {
        // When this gives false, the file goes on to the main window, as it does when no loader is
        // set.
        if (quorin::run_guarded([&] { load(document(), files.front()); })) return;
    }
    main_window().open_dropped_files(files);
}

}  // namespace mesaform
