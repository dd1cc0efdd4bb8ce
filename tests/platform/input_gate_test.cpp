// The input gate, which holds input back while long work runs.
#include "platform/input/input_gate.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <string>

#include "support/run_shell.h"

namespace quorin {
namespace {

// Writes down what reaches it: a key as its letter, ( and ) for a button, ! for the shortcut Ctrl+K, x for a close.
class recording_window : public QWidget {
public:
    recording_window() {
        connect(new QShortcut(QKeySequence("Ctrl+K"), this), &QShortcut::activated, [this] { seen += '!'; });
        show();
        activateWindow();
        // The shortcut works only in an active window, so the tests must not send keys before
        // this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    }

    void post_key(QEvent::Type type, int key, quint64 time = 0, bool repeat = false) {
        auto* event = new QKeyEvent(type, key, Qt::NoModifier, {}, repeat);
        event->setTimestamp(time);
        // Posted to the window handle, where input from the window system comes in. The queue
        // takes ownership of the event and deletes it.
        QApplication::postEvent(windowHandle(), event);
    }

    std::string seen;

private:
    void keyPressEvent(QKeyEvent* event) override {
        // Keys such as Escape have codes far above 127, which don't fit in a char, so they leave
        // no trace in the record.
        if (event->key() < 128) seen += static_cast<char>(event->key());
    }
    void mousePressEvent(QMouseEvent*) override { seen += '('; }
    void mouseReleaseEvent(QMouseEvent*) override { seen += ')'; }
    void closeEvent(QCloseEvent*) override { seen += 'x'; }
};

TEST(input_gate, replays_keys_clicks_shortcuts_and_a_close_in_order) {
    recording_window window;
    QWindow* handle = window.windowHandle();
    {
        const input_gate_scope gate(held_input::replay);
        QTest::mouseMove(handle, {5, 5});
        // A move of the mouse alone doesn't count as waiting input.
        EXPECT_FALSE(input_pending());
        QTest::keyClick(handle, Qt::Key_A);
        QTest::keyClick(handle, Qt::Key_K, Qt::ControlModifier);
        QTest::mouseClick(handle, Qt::LeftButton);
        QApplication::postEvent(handle, new QCloseEvent);
        EXPECT_TRUE(input_pending());
        // An inner gate that drops input doesn't throw away what the outer one already holds.
        const input_gate_scope inner(held_input::drop);
        EXPECT_TRUE(input_pending());
    }
    // Opening the gate doesn't deliver anything by itself; the held input comes with the next run
    // of the events.
    EXPECT_EQ(window.seen, "");
    QApplication::processEvents();
    // Ctrl+K appears as ! and not as K, since the shortcut takes the key before the window sees
    // it.
    EXPECT_EQ(window.seen, "A!()x");
}

TEST(input_gate, drops_input_but_lets_an_earlier_drag_end) {
    recording_window window;
    QWindow* handle = window.windowHandle();
    // The press comes before the gate closes, so its release must get through or the window would
    // stay in a drag. The right click, the shortcut and the close all begin behind the gate and
    // are dropped.
    QTest::mousePress(handle, Qt::LeftButton);
    {
        const input_gate_scope gate;
        QTest::mouseRelease(handle, Qt::LeftButton);
        QTest::mouseClick(handle, Qt::RightButton);
        QTest::keyClick(handle, Qt::Key_K, Qt::ControlModifier);
        QApplication::postEvent(handle, new QCloseEvent);
        pump_events();
        // This key is still in the queue when the gate opens, and must be dropped all the same
        // because it was posted while the gate was closed.
        window.post_key(QEvent::KeyPress, Qt::Key_B);
    }
    QApplication::processEvents();
    EXPECT_EQ(window.seen, "()");
}

TEST(input_gate, the_escape_test_and_the_discards_take_only_their_kind) {
    recording_window window;
    for (const int key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_C}) window.post_key(QEvent::KeyPress, key);
    EXPECT_TRUE(escape_pressed());
    window.post_key(QEvent::KeyPress, Qt::Key_B);
    // The first call has taken the Escape out of the queue, so it isn't reported twice.
    EXPECT_FALSE(escape_pressed());

    // The first round discards D and leaves the click, the second discards the click and leaves D,
    // which makes "()D".
    for (const auto discard : {discard_key_messages, discard_mouse_messages}) {
        {
            const input_gate_scope gate(held_input::replay);
            QTest::keyClick(window.windowHandle(), Qt::Key_D);
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton);
        }
        discard();
        QApplication::processEvents();
    }
    EXPECT_EQ(window.seen, "()D");
}

TEST(input_gate, timers_and_posted_work_wait_until_it_opens) {
    QObject owner;
    int runs = 0;
    {
        const input_gate_scope gate;
        QTimer::singleShot(1, &owner, [&] { ++runs; });
        post_when_gate_open(&owner, [&] { ++runs; });
        // It dies before the gate opens and its work goes with it; otherwise runs would reach 102
        // instead of 2.
        QObject short_lived;
        post_when_gate_open(&short_lived, [&] { runs += 100; });
        // Sleeps without running events, so the timer is already due when pump_events looks and is
        // still held back.
        QTest::qSleep(5);
        pump_events();
        EXPECT_EQ(runs, 0);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 2; }));
}

TEST(input_gate, a_dialog_that_the_work_opens_takes_input) {
    const input_gate_scope gate;
    QDialog dialog;
    // The gate stays closed throughout, yet this timer fires and its key reaches the dialog,
    // because the dialog runs a loop of its own.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    // If the Escape were lost, this would end the dialog with the wrong result after two seconds
    // instead of letting the test hang.
    QTimer::singleShot(2000, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST(input_gate, a_key_loop_sees_no_repeats_and_leaves_a_close_for_later) {
    using kind = key_loop_event::kind;
    recording_window window;
    {
        const input_gate_scope gate(held_input::replay);
        // The pair at time 2 is marked as a repeat and is skipped. The release and press at time 3
        // are not marked, but share one time, so they count as a repeat too and the key stays
        // down.
        window.post_key(QEvent::KeyPress, Qt::Key_A, 1);
        window.post_key(QEvent::KeyRelease, Qt::Key_A, 2, true);
        window.post_key(QEvent::KeyPress, Qt::Key_A, 2, true);
        window.post_key(QEvent::KeyRelease, Qt::Key_A, 3);
        EXPECT_THAT(take_key_loop_event(), testing::Optional(testing::FieldsAre(kind::key_down, 'A')));
        window.post_key(QEvent::KeyPress, Qt::Key_A, 3);
        EXPECT_FALSE(take_key_loop_event());

        window.post_key(QEvent::KeyRelease, Qt::Key_A, 4);
        // A press may still follow the release, so the first look reports nothing. Only after 25
        // ms without one does it count as key_up.
        EXPECT_FALSE(take_key_loop_event());
        QTest::qSleep(25);
        EXPECT_THAT(take_key_loop_event(), testing::Optional(testing::FieldsAre(kind::key_up, 'A')));

        QTest::mouseClick(window.windowHandle(), Qt::MiddleButton);
        // A middle click is passed over, while the right button below interrupts the loop.
        EXPECT_FALSE(take_key_loop_event());
        QTest::mousePress(window.windowHandle(), Qt::RightButton);
        EXPECT_EQ(take_key_loop_event().value().what, kind::interruption);
        // A window system with a window manager answers a resize later, so the loop sees it at one of its next looks.
        window.resize(123, 45);
        const auto next_look_that_sees_something = [] {
            std::optional<key_loop_event> seen;
            // Looks for up to about five seconds, the first time without a pause. If nothing
            // comes, value() throws on the empty result and the test fails.
            for (int look = 0; look < 500 && !seen; ++look) {
                if (look > 0) QTest::qSleep(10);
                seen = take_key_loop_event();
            }
            return seen;
        };
        EXPECT_EQ(next_look_that_sees_something().value().what, kind::interruption);
        QApplication::postEvent(window.windowHandle(), new QCloseEvent);
        EXPECT_EQ(take_key_loop_event().value().what, kind::interruption);
    }
    QApplication::processEvents();
    // The loop reported the close but left it in place, so it arrives now. The keys and clicks
    // were used up by the loop.
    EXPECT_EQ(window.seen, "x");
    QTest::mouseRelease(window.windowHandle(), Qt::RightButton);  // Qt would take the button as held from now on
}

TEST(input_gate_on_display, a_real_escape_is_noticed_and_a_real_shortcut_runs_nothing) {
    recording_window window;
    {
        const input_gate_scope gate;
        // The shortcut is sent before the Escape, so once the Escape is noticed the shortcut has
        // come in as well.
        test::shell_output("xdotool key ctrl+k Escape");
        int tries = 0;
        while (!escape_pressed() && ++tries < 500) QTest::qSleep(10);
        EXPECT_LT(tries, 500);
    }
    QTest::qWait(50);
    EXPECT_EQ(window.seen, "");
}

// Fixes the number of each key, which depends on the keypad flag as well as on the key. An 8 on
// the keypad and the keypad's Up both give 0x68, while the 8 of the main rows gives 0x38 and the
// other Up 0x26. A key without a number gives 0.
TEST(key_codes, keep_their_stored_numbers) {
    const struct {
        Qt::Key key;
        bool on_keypad;
        key_code expected;
    } cases[] = {
        {Qt::Key_Z, false, 0x5a},      {Qt::Key_8, false, 0x38},           {Qt::Key_8, true, 0x68},
        {Qt::Key_Up, true, 0x68},      {Qt::Key_Up, false, 0x26},          {Qt::Key_Enter, true, 0x8002},
        {Qt::Key_Return, false, 0x0d}, {Qt::Key_Minus, true, 0x6d},        {Qt::Key_Minus, false, 0x8003},
        {Qt::Key_F12, false, 0x7b},    {Qt::Key_Backslash, false, 0x800d}, {Qt::Key_VolumeUp, false, 0},
    };
    for (const auto& row : cases) {
        const QKeyEvent event(QEvent::KeyPress, row.key, row.on_keypad ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(translate_key_message(event), row.expected) << row.key;
    }
}

}  // namespace
}  // namespace quorin
