/*
 * Runs a flight as a loop inside take_key, which returns when the last navigation key is up or the
 * loop is interrupted. Before each step, goes_on_after passes the latest key event to the target;
 * the step then measures the frame, moves the target and notifies the listeners.
 */
#include "scene/navigation/key_navigator.h"

#include <utility>

#include "foundation/numbers/to_int.h"
#include "platform/input/input_gate.h"
#include "scene/camera/physical_3D_object.h"
#include "ui/navigation_key_settings.h"

namespace quorin {
namespace {

constexpr float first_frame_time = 0.05f;

// Drawing does not wait for the screen, so a simple scene would otherwise keep a core busy with unseen frames.
constexpr int shortest_frame_milliseconds = 8;

}  // namespace

flight_timer& flight_timer::shared() {
    static const precise_clock real_time;
    static flight_timer timer(real_time);
    return timer;
}

float flight_timer::next_frame_time() {
    const std::optional<double> previous = std::exchange(last_frame_, now());
    // By now last_frame_ holds the new time, since exchange has stored it and handed back the old
    // one.
    return previous ? static_cast<float>(*last_frame_ - *previous) : first_frame_time;
}

bool key_navigator::take_key(key_code key) {
    if (!settings_.find_action(key)) return false;

    fly(key);
    last_flight_end_ = seconds_since_start();
    notify(key_navigator_event::flight_ended, this);
    return true;
}

void key_navigator::fly(key_code first_key) {
    const input_gate_scope gate(held_input::replay);
    // An interrupted flight can leave keys marked as down, and they would keep this one going.
    target_.release_all();

    std::optional<key_loop_event> event = key_loop_event{key_loop_event::kind::key_down, first_key};
    // Without an event the flight goes on for as long as a key is down.
    for (; goes_on_after(event); event = take_key_loop_event()) {
        const stopwatch frame;
        step();
        // A step that took 3 ms leaves 5 to wait.
        const int spare = shortest_frame_milliseconds - to_int(frame.elapsed() * 1000);
        if (spare > 0) wait_milliseconds(spare);
    }
}

bool key_navigator::goes_on_after(const std::optional<key_loop_event>& event) {
    using kind = key_loop_event::kind;
    if (event && event->what == kind::interruption) return false;

    if (const auto action = event ? settings_.find_action(event->key) : std::nullopt) {
        if (event->what == kind::key_down) {
            target_.key_down(*action, timer_.now());
        } else {
            target_.key_up(*action);
        }
    }
    return !target_.no_key_down();
}

void key_navigator::step() {
    const float dt = timer_.next_frame_time();
    // The frame time is also the limit on the controls, so no key pushes for longer than the frame
    // lasted.
    target_.update_controls(dt, timer_.now());
    target_.apply_controls(dt);
    target_.step(dt);
    notify(key_navigator_event::flight_step, this);
}

}  // namespace quorin
