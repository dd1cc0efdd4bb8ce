// Fit Scene and Return to Scene.
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

#include "document/doc.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/clocks.h"
#include "platform/input/input_gate.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "views/scene/camera_commands.h"
#include "views/scene/geometry/framing.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

struct camera_difference {
    float degrees;
    float distance;
};

constexpr camera_difference worth_a_move{1, 10};
constexpr camera_difference worth_a_glide{5, 50};

camera_difference difference_between(const camera& a, const camera& b) {
    return {std::max(a.orientation.forward.angle_to(b.orientation.forward, true),
                     a.orientation.up.angle_to(b.orientation.up, true)),
            (a.position - b.position).length()};
}

// The nearest place on the line from the camera through its target that has the whole terrain in the picture. Passes
// that scale the distance by the widest corner's angle, as if every corner lay at the target's distance, swing
// between too near and far too far for a terrain that is deep along the line of sight, like a small grid of tall
// elevations; the place that every corner asks for is worked out at once instead.
camera fitted_camera(view& shown) {
    const fbox box = mirror_z(shown.scene().geometry().surface_bounds());
    const FVector target = shown.get_camera_target().value_or((box.min + box.max) / 2.0f);

    camera eye;
    eye.assign(shown.camera);
    eye.look_at(target);
    eye.position = target;
    step_back_to_frame(eye, box, shown.scene().picture_size());
    return eye;
}

void place_between(camera& eye, const camera& from, const camera& to, float t) {
    const auto blend = [t](const FVector& a, const FVector& b) { return a + (b - a) * t; };
    eye.position = blend(from.position, to.position);
    for (const auto axis : {&CFMatrix::right, &CFMatrix::up, &CFMatrix::forward}) {
        eye.orientation.*axis = blend(from.orientation.*axis, to.orientation.*axis).normalized_or_up();
    }
}

// Takes a second at most, however slowly the frames are drawn.
void glide(view& shown, const camera& from, const camera& to) {
    constexpr int frames = 30;
    const wait_cursor hourglass;
    const QScopedValueRollback in_flight_style(shown.scene().navigating, true);
    status_busy_scope busy("Fitting to scene pane...");

    const stopwatch whole;
    for (int frame = 1; frame < frames && whole.elapsed() < 1; ++frame) {
        const stopwatch this_frame;
        place_between(shown.camera, from, to, static_cast<float>(frame) / frames);
        shown.scene().update_camera();
        wait_milliseconds(std::max(to_int((1.0 / frames - this_frame.elapsed()) * 1000), 0));
        busy.report(static_cast<float>(frame + 1) / frames);
    }
}

}  // namespace

void on_fit_scene(view& shown) {
    const camera fitted = fitted_camera(shown);
    const auto [degrees, distance] = difference_between(shown.camera, fitted);
    if (!std::isfinite(distance) || (degrees < worth_a_move.degrees && distance < worth_a_move.distance)) return;

    scene_pane& pane = shown.scene();
    pane.saved_camera.emplace().assign(shown.camera);

    const input_gate_scope gate(held_input::replay);
    if (degrees > worth_a_glide.degrees || distance > worth_a_glide.distance) {
        discard_key_messages();
        try {
            glide(shown, *pane.saved_camera, fitted);
        } catch (...) {
            // The camera gets there all the same.
        }
    }
    discard_key_messages();
    shown.camera.assign(fitted);
    pane.camera_changed();
}

void on_return_to_scene(view& shown) {
    scene_pane& pane = shown.scene();
    if (!pane.saved_camera) return;
    shown.camera.assign(*pane.saved_camera);
    pane.camera_changed();
}

}  // namespace mesaform
