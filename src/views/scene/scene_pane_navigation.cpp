// The scene pane's keys, and what follows every move of the camera.
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <cmath>

#include "document/doc.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/clocks.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/idle.h"
#include "views/main_window_services.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

// An unknown command is passed over in silence; handle_plain_key still reports its key as taken.
void execute_if_known(std::string_view command) {
    if (commands().contains(command)) commands().execute(command);
}

void refresh_camera_tool() {
    if (tools().is_current(tool_id::camera)) main_window().refresh_tool_ui();
}

// The fixed keys are tested before the user's tool keys, so a tool assigned to Tab, Space or
// Delete is not reached from here.
bool handle_plain_key(key_code key) {
    switch (key) {
        case keys::tab: main_window().focus_tool_settings(); return true;
        case keys::space: execute_if_known("tools.toggle_zoom_pan"); return true;
        case keys::del: execute_if_known("edit.clear"); return true;
        default: break;
    }
    const std::optional<int> tool = preferences().tool_keys.find_tool(key);
    if (!tool) return false;
    tools().select_tool(static_cast<tool_id>(*tool));
    run_idle_pass();
    return true;
}

}  // namespace

bool scene_pane::handle_key(const QKeyEvent& event) {
    // Ctrl+Z with nothing to undo is still Undo, and no flight backwards.
    if (commands().binds_key(event.keyCombination())) return false;
    // Done before the navigator sees the key, so that a flight it starts uses the document's
    // present speeds.
    apply_navigation_settings();
    const key_code key = translate_key_message(event);
    {
        // Direct renderings made within take_key use the flight style. The flag is back to its
        // former value before a key that the navigator refuses is tried as a plain one.
        const QScopedValueRollback in_flight(navigating, true);
        if (key_navigator_.take_key(key)) return true;
    }
    return handle_plain_key(key);
}

void scene_pane::on_wheel(int, bool) {
    apply_navigation_settings();
}

void scene_pane::apply_navigation_settings() {
    constexpr float width_for_normal_speed = 32;
    const object_flight_properties& flight = document().nav_props;
    camera& eye = owner().camera;

    eye.thrust = flight.linear_speed * 0.3f;
    // Automatic speed grows with the width of the heightfield. A linear speed of 10 gives a thrust
    // of 3, and on a heightfield 1024 wide this becomes 3 * 1024 / 32 = 96.
    if (flight.automatic_speed) eye.thrust *= static_cast<float>(document().hf.width()) / width_for_normal_speed;
    eye.turn_thrust = flight.rotational_speed * 20;
    // An inertia of 0 gives a damping of 0.0707 and one of 100 gives 0.0007; taking 1.01 and not 1
    // keeps it above zero at 100.
    eye.damping = (1.01f - flight.inertia / 100) * 0.07f;
    eye.release_all();
}

void scene_pane::update_camera(camera_update how) {
    // The hitmap belongs to the camera's former place, so it must go even if a later step throws.
    hitmap.invalidate();
    try {
        notify(scene_pane_event::camera_moved, this);
        if (how.keep_above_ground) keep_camera_above_ground();
        // Recorded after the camera has been lifted off the ground, so that the flight path holds
        // the position that is drawn.
        if (how.record) owner().flightpath.record(owner().camera);
        render_direct();
        show_camera_on_map();
    } catch (...) {
        // A message for each frame would be worse than a frame that is missing.
    }
}

void scene_pane::camera_changed() {
    hitmap.invalidate();
    try {
        notify(scene_pane_event::camera_moved, this);
        refresh_camera_tool();
        show_camera_on_map();
        redraw();
    } catch (...) {
        // The next paint meets the same failure, and reports it.
    }
}

// Only ever raises the camera. With ground at 120 and a clearance of 10, a height of 125 becomes
// 130, while 200 stays. A camera that is not over the heightfield is left alone, and so is one
// over a curved base shape.
void scene_pane::keep_camera_above_ground() {
    const doc& shown = document();
    if (!shown.stay_above.active || !geometry_.is_flat()) return;

    FVector& position = owner().camera.position;
    if (const auto heixel = owner().heixel_under(position)) {
        const auto clearance = static_cast<float>(shown.stay_above.clearance.to_raw_span());
        position.y = std::max(position.y, shown.hf.elevation(heixel->x, heixel->y) + clearance);
    }
}

void scene_pane::show_camera_on_map() {
    map_pane& map = owner().map();
    if (!map.cam_do()) return;
    if (map.aspects.objects.camera.track)
        map.center_on_grid_point(owner().scene_to_grid_xz(owner().camera.position), true);
    map.invalidate_pixels();
    map.paint();
}

void scene_pane::flight_ended() {
    navigating = false;
    owner().camera.notify(camera_event::moved, &owner().camera);

    // If the two styles are equal, the last frame of the flight already looks like a full
    // rendering and no further one is owed.
    flight_redraw_pending_ = document().nav_appearance != aspects;
    if (flight_redraw_pending_) request_idle_pass();
    read_pixels();  // in whichever style, it is a better picture to restore than the one from before the flight
    refresh_camera_tool();
}

void scene_pane::OnIdle() {
    if (!flight_redraw_pending_) return;

    const post_flight_prefs& after = document().post_nav;
    // With a flight that ended at 100 s and a wait of 2 s, a pass at 100.5 s leaves 1.5 s and
    // starts the timer with 1500 ms. The flag stays set meanwhile, and another pass merely
    // restarts the timer with what is left.
    const double seconds_left = key_navigator_.last_flight_end() + after.wait_seconds - seconds_since_start();
    if (after.draw_after && after.wait_before_drawing && seconds_left > 0) {
        return flight_timer_.start(to_int(std::ceil(seconds_left * 1000)));
    }
    // Cleared even when nothing is to be drawn afterwards. The last frame then stays as the
    // picture, and the tools and the cursor, which hold back while the flag is set, work again.
    flight_redraw_pending_ = false;
    if (after.draw_after) redraw();
}

}  // namespace mesaform
