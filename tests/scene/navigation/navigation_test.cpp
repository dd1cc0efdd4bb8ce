// Flight and spin of the camera.
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <map>

#include "foundation/archive/chunkfile.h"
#include "platform/input/input_gate.h"
#include "scene/camera/camera.h"
#include "scene/navigation/key_navigator.h"
#include "scene/navigation/pointer_controller_3D.h"
#include "support/expect_vector.h"
#include "support/scratch_folder.h"
#include "ui/navigation_key_settings.h"

namespace quorin {
namespace {

using enum flight_action;

// Checks how a camera moves under pointer and keyboard. The first tests drive the camera directly:
// a drag swings it around the origin, or held keys become controls, the controls become velocity,
// and a step turns velocity into position. The fixture below them runs whole flights through the
// navigator, with a clock that advances only when a step is reported. Key and mouse events are
// queued from inside those step reports, because take_key returns only after the flight has ended.
// The last test stores the key settings in a file and loads them again.
constexpr float tick = 1.0f / 64;

TEST(spin, turns_half_a_turn_to_the_edge_along_the_axis_of_the_first_move) {
    const struct {
        int_point start, first_move, last_move;
        FVector position;
    } cases[] = {
        {{100, 50}, {101, 50}, {200, 50}, {0, 0, 10}},
        {{100, 50}, {103, 53}, {150, 99}, {-10, 0, 0}},  // a tie is horizontal
        {{40, 50}, {39, 50}, {20, 50}, {10, 0, 0}},
        {{100, 20}, {100, 21}, {0, 40}, {0, 7.0711f, -7.0711f}},
        {{100, 20}, {100, 19}, {100, 15}, {0, -7.0711f, -7.0711f}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0, -10}},  // no room to the edge
        {{0, 0}, {0, -1}, {0, -1}, {0, 0, 10}},
    };
    for (const auto& [start, first_move, last_move, position] : cases) {
        camera eye;
        eye.position = {0, 0, -10};
        pointer_controller_3D spin;
        spin.set_pane_size({200, 100});
        spin.begin(eye, start);
        // The first move fixes the axis and the direction, and with them the distance that counts
        // as half a turn. From x = 40 to the left there are 40 pixels, so ending at 20 gives 90
        // degrees; from y = 20 downwards there are 80, so ending at 40 gives 45.
        spin.drag(first_move);
        spin.end(last_move);
        // A drag after the end must change nothing, so the positions below are still those of
        // last_move.
        spin.drag({7, 7});
        EXPECT_TRUE(is_near(eye.position, position, 1e-4f));
        EXPECT_TRUE(is_near(eye.orientation.forward, position / -10));
    }
}

// Presses the keys at time 0 and takes one step at time 1. The controls have to be updated before
// they are applied, and applied before the step, since each call works on the result of the one
// before.
camera flown_for(float dt, std::initializer_list<flight_action> actions, float damping = 0.2f) {
    camera eye;
    eye.thrust = eye.turn_thrust = 200;
    eye.damping = damping;
    for (const flight_action action : actions) eye.key_down(action, 0);
    eye.update_controls(dt, 1);
    eye.apply_controls(dt);
    eye.step(dt);
    return eye;
}

TEST(flight_step, pushes_and_damps_in_ticks_and_moves_three_times_over) {
    // The gain is 200 / 2 a tick: (0 + 100) × 0.8 = 80, and after half a tick more (80 + 50) × 0.9 = 117.
    const float distance = 3 * 117 * 1.5f * tick;
    EXPECT_TRUE(
        is_near(flown_for(1.5f * tick, {move_forward, slide_left, move_up}).position, {-distance, distance, distance}));
    EXPECT_TRUE(is_near(flown_for(1.5f * tick, {move_back, slide_right, move_down}).position,
                        {distance, -distance, -distance}));

    // Turning loses 0.5 a tick, which leaves 50 degrees a second; pitch gets half of that.
    const float sine = std::sin(to_radians(50 * tick));
    EXPECT_NEAR(flown_for(tick, {turn_left}).orientation.forward.x, -sine, 1e-6);
    EXPECT_NEAR(flown_for(tick, {roll_right}).orientation.right.y, -sine, 1e-6);
    EXPECT_NEAR(flown_for(tick, {pitch_up}).orientation.forward.y, std::sin(to_radians(25 * tick)), 1e-6);

    EXPECT_TRUE(flown_for(tick, {turn_left, turn_right}).equals(camera()));
    // Zero damping does not mean coasting without loss: the same keys then leave the camera where
    // it was.
    EXPECT_TRUE(flown_for(tick, {move_forward, turn_left}, 0).equals(camera()));
}

TEST(flight_step, pitch_builds_up_drops_on_release_and_dies_away_about_the_own_axis) {
    camera eye;
    eye.look_at({1, 0, 0});
    eye.key_down(pitch_up, 0);
    eye.key_down(pitch_up, 0.125);
    eye.update_controls(1, 0.25);
    eye.update_controls(1, 0.5);
    // The expected 0.375 is the time from the second key_down at 0.125 to the last update at 0.5.
    EXPECT_EQ(eye.controls.pitch, 0.375f);
    eye.key_up(pitch_up);
    eye.update_controls(1, 0.75);
    EXPECT_EQ(eye.controls.pitch, 0);

    eye.angular_velocity.x = 100;
    eye.step(tick);
    EXPECT_FLOAT_EQ(eye.angular_velocity.x, 82.5f);
    for (int i = 0; i < 50; ++i) eye.step(tick);
    // The zero is exact. Scaling by 0.825 a tick alone would still leave about 0.0055 after these
    // 51 ticks.
    EXPECT_EQ(eye.angular_velocity.x, 0);
    EXPECT_GT(eye.orientation.forward.y, 0.1f);
    // The camera looks along x, so a turn about the world's x axis would leave forward.y at 0 and
    // tilt this vector instead.
    EXPECT_TRUE(is_near(eye.orientation.right, {0, 0, -1}));
}

// Each step takes a tick, and is followed by whatever the test has planned for it.
class flight : public testing::Test, clock, listener {
protected:
    flight() {
        eye.thrust = 200;
        eye.damping = 0.2f;
        eye.look_at({1, 0, 0});
        navigator.add_listener(this);
    }

    void post_key(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, bool repeated = false) {
        // Qt's queue takes ownership of the event and delivers it later, once the flight processes
        // events.
        QApplication::postEvent(&window, new QKeyEvent(type, key, modifiers, {}, repeated));
    }

    double seconds() const override { return steps * tick; }

    void on_notify(int code, void* param) override {
        EXPECT_EQ(param, &navigator);
        if (code == event_code(key_navigator_event::flight_ended)) ++flights;
        if (code != event_code(key_navigator_event::flight_step)) return;
        places.push_back(eye.position);
        // The counter goes up first, so a plan for step n already sees the clock at n ticks. The
        // contains check keeps the subscript from inserting an empty function and calling it.
        if (after_step.contains(++steps)) after_step[steps]();
        if (steps == 200) throw std::runtime_error("the flight does not end");
    }

    QWidget window;
    camera eye;
    navigation_key_settings settings;
    // The timer reads its time from this fixture, and the navigator refers to the three members
    // above it, so they have to be declared first.
    flight_timer timer{*this};
    key_navigator navigator{settings, eye, timer};
    std::map<int, std::function<void()>> after_step;
    std::vector<FVector> places;
    int steps = 0;
    int flights = 0;
};

TEST_F(flight, lasts_until_the_last_key_is_released) {
    EXPECT_FALSE(navigator.take_key(keys::enter));
    EXPECT_FALSE(navigator.take_key(keys::none));
    EXPECT_EQ(steps + flights, 0);

    // A release that is only key repeat must not end the flight. The keypad's Enter then overlaps
    // A, which keeps the flight going past the real release of A at step 3.
    after_step[1] = [&] { post_key(QEvent::KeyRelease, Qt::Key_A, {}, true); };
    after_step[2] = [&] { post_key(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier); };
    after_step[3] = [&] { post_key(QEvent::KeyRelease, Qt::Key_A); };
    after_step[20] = [&] { post_key(QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier); };
    EXPECT_TRUE(navigator.take_key('A'));

    ASSERT_GE(steps, 20);
    EXPECT_EQ(flights, 1);
    // No time has passed at the first step, so the camera has not moved yet; the second covers one
    // tick, 3 × 80 / 64 = 3.75.
    EXPECT_TRUE(is_near(places[0], {0, 0, 0}));
    EXPECT_TRUE(is_near(places[1], {3 * 80 * tick, 0, 0}));
    EXPECT_LT(eye.position.y, -10);
    EXPECT_FALSE(input_gate_closed());
}

TEST_F(flight, ends_on_a_click_and_the_next_one_starts_at_rest) {
    // Steps are counted across both flights: the first ends at step 3, and the second takes step 4
    // without moving and step 5 with one tick of motion.
    after_step[3] = after_step[5] = [&] {
        QApplication::postEvent(
            &window, new QMouseEvent(QEvent::MouseButtonPress, {}, QPointF(), Qt::LeftButton, Qt::LeftButton, {}));
    };
    navigator.take_key('A');
    EXPECT_EQ(steps, 3);

    navigator.take_key(keys::keypad_add);
    EXPECT_EQ(flights, 2);
    // Speed left over from the first flight would show up as a further change in x.
    EXPECT_TRUE(is_near(eye.position, places[2] + FVector{0, 3 * 80 * tick, 0}));
}

TEST(navigation_keys, are_stored_by_action_and_the_unused_one_never_gets_a_key) {
    navigation_key_settings stored;
    EXPECT_THAT(stored.key,
                testing::ElementsAre(0x68, 0x62, 0xff, 0x61, 0x63, 0x64, 0x66, 0x5a, 0x41, 0x69, 0x67, 0x6b, 0x8002));
    stored.key_of(unused) = 'Q';
    stored.key_of(move_down) = keys::minus;
    test::scratch_folder folder;
    chunkfile file(folder.path("prefs"), "wb");
    file.write_header("demo", 1);
    stored.store(file, "p_");
    file.open(folder.path("prefs"), "rb");
    // The name is the prefix, "nk" and the action's number; the value 0x8003 is stored with its
    // low byte first.
    EXPECT_EQ(file.get_bytes("p_nk12", 2), "\x03\x80");

    navigation_key_settings loaded;
    loaded.load(file, "p_");
    EXPECT_EQ(loaded.find_action(keys::minus), move_down);
    EXPECT_FALSE(loaded.find_action('Q'));
}

}  // namespace
}  // namespace quorin
