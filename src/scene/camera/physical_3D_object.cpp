/*
 * Turns held keys into motion. For each action the time its key went down is stored;
 * update_controls measures from it how long the key has been held, apply_controls divides that by
 * the frame time to get torque and force, and step damps and integrates these. Torque and force
 * keep their values until replaced, so the three belong together in that order.
 */
#include "scene/camera/physical_3D_object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/geometry/matrix.h"
#include "foundation/numbers/to_int.h"

namespace quorin {
namespace {

constexpr float tick_seconds = 1.0f / 64;
constexpr float slowest_speed = 0.02f;
constexpr float turning_loss_factor = 2.5f;
constexpr int moves_per_step = 3;  // the speed preferences are tuned to this
constexpr int steps_between_orthonormalizing = 50;

float limited(float control, float limit) {
    return std::min(std::max(control, -limit), limit);
}

// Grows for as long as the push keeps its direction.
float built_up(float control, float push) {
    // With 0.5 built up, a push of 0.1 gives 0.6, but a push of -0.1 gives -0.1 at once, and a
    // push of 0 gives 0.
    const bool same_direction = (push > 0 && control > 0) || (push < 0 && control < 0);
    return same_direction ? control + push : push;
}

void stop_creeping(FVector& speed) {
    for (float* component : {&speed.x, &speed.y, &speed.z}) {
        if (std::abs(*component) < slowest_speed) *component = 0;
    }
}

// Pushes and damps in fixed ticks, so that the speed reached does not depend on the frame rate.
FVector accelerated(FVector speed, const FVector& gain_per_tick, float loss_per_tick, float dt) {
    if (loss_per_tick == 0) return speed;

    for (int ticks = to_int(dt / tick_seconds); ticks > 0; --ticks) {
        // The speed settles where gain and loss balance, at gain * (1 - loss) / loss: a gain of 1
        // and a loss of 0.25 lead from 0 through 0.75 and 1.3125 towards 3.
        const FVector next = (speed + gain_per_tick) * (1 - loss_per_tick);
        if (next == speed) break;  // the first frame of a flight can be hours long
        speed = next;
    }
    // A frame of 0.02 s is 1.28 ticks: one whole tick, then 0.28 of the gain and of the loss.
    const float rest = std::fmod(dt, tick_seconds) / tick_seconds;
    return (speed + gain_per_tick * rest) * (1 - rest * loss_per_tick);
}

}  // namespace

void physical_3D_object::key_down(flight_action action, double now) {
    auto& since = down_since_[static_cast<std::size_t>(action)];
    // Repeated key-down events of a held key must not restart its hold time.
    if (!since) since = now;
}

void physical_3D_object::key_up(flight_action action) {
    down_since_[static_cast<std::size_t>(action)].reset();
}

bool physical_3D_object::no_key_down() const {
    return std::ranges::none_of(down_since_, [](const auto& since) { return since.has_value(); });
}

float physical_3D_object::key_hold_time(flight_action action, double now) const {
    return static_cast<float>(now - down_since_[static_cast<std::size_t>(action)].value_or(now));
}

void physical_3D_object::update_controls(float limit, double now) {
    using enum flight_action;
    const auto push = [&](flight_action positive, flight_action negative) {
        return key_hold_time(positive, now) - key_hold_time(negative, now);
    };
    // Hold times run on past the frame, and the limit cuts them back. Opposite keys work against
    // each other by the difference of their hold times.
    controls = {
        .pitch = limited(built_up(controls.pitch, push(pitch_up, pitch_down) / 2), limit / 2),
        .vertical = limited(push(move_up, move_down), limit),
        .yaw = limited(built_up(controls.yaw, push(turn_left, turn_right)), limit),
        .sideways = limited(push(slide_right, slide_left), limit),
        .roll = limited(push(roll_right, roll_left), limit),
        .forward = limited(push(move_forward, move_back), limit),
    };
}

void physical_3D_object::apply_controls(float dt) {
    if (dt == 0) return;
    // Seconds held over seconds of frame: with a limit of dt, a key down for the whole frame gives
    // the full turn_thrust, or half of it for pitch.
    torque = FVector{controls.pitch, controls.yaw, controls.roll} * turn_thrust / dt;
    force = orientation.transform({controls.sideways, controls.vertical, controls.forward}) * thrust / dt;
}

void physical_3D_object::step(float dt) {
    stop_creeping(velocity);
    stop_creeping(angular_velocity);
    turn(dt);
    move(dt);
}

void physical_3D_object::stop() {
    velocity = force = angular_velocity = torque = {};
}

void physical_3D_object::release_all() {
    down_since_ = {};
    controls = {};
    stop();
}

void physical_3D_object::turn(float dt) {
    if (dt == 0 || (angular_velocity == FVector{} && torque == FVector{})) return;

    angular_velocity = accelerated(angular_velocity, torque / mass, turning_loss_factor * damping, dt);
    const FVector degrees = angular_velocity * dt;
    CFMatrix own_turn;
    // The angles go in as pitch, roll and yaw, so y and z change places.
    own_turn.set_from_angles({degrees.x, degrees.z, degrees.y});
    orientation.set_product(own_turn, CFMatrix(orientation));

    step_count_ = (step_count_ + 1) % steps_between_orthonormalizing;
    // Rounding in repeated products slowly skews the axes. The count starts at 1, so this comes on
    // the 49th turn and then on each 50th after it.
    if (step_count_ == 0) orientation.orthonormalize();
}

void physical_3D_object::move(float dt) {
    velocity = accelerated(velocity, force / mass, damping, dt);
    position += velocity * (moves_per_step * dt);
}

}  // namespace quorin
