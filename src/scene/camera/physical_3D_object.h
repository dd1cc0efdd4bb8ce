// An object that flies: the keys held become controls, the controls a push, and the push a damped motion.
// One step of a flight is update_controls, apply_controls and step. Times are in seconds.
#pragma once

#include <array>
#include <optional>

#include "foundation/geometry/vector.h"
#include "scene/camera/object_3D.h"
#include "ui/navigation_key_settings.h"

namespace quorin {

// For how much of the frame each of them pushes, with a sign for the direction.
struct flight_controls {
    float pitch = 0;
    float vertical = 0;
    float yaw = 0;
    float sideways = 0;
    float roll = 0;
    float forward = 0;
};

class physical_3D_object : public object_3D {
public:
    FVector velocity;
    FVector force;
    FVector angular_velocity;  // degrees per second about the object's own axes: x is pitch, y yaw and z roll
    FVector torque;
    flight_controls controls;

    float mass = 1;
    float damping = 0;  // the part of the speed lost in 1/64 second; with none, the speed cannot change at all
    float thrust = 0;
    float turn_thrust = 0;

    // `now` may come from any clock, as long as it is always the same one.
    void key_down(flight_action action, double now);
    void key_up(flight_action action);
    bool no_key_down() const;
    float key_hold_time(flight_action action, double now) const;

    void update_controls(float limit, double now);
    void apply_controls(float dt);
    void step(float dt);

    void stop();
    void release_all();  // lets go of every key, and stops

private:
    void turn(float dt);
    void move(float dt);

    std::array<std::optional<double>, flight_action_count> down_since_;
    int step_count_ = 1;
};

}  // namespace quorin
