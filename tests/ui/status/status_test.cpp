// The status bars: busy scopes, Escape, the meter and the remaining time.
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "platform/screen/canvas.h"
#include "support/dialog_user.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/status/auxilliary_status_bar.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"

namespace {

using namespace mesaform;
using namespace quorin;

// Counts the paint events of the bar and passes them on, so that the bar still draws as usual.
class counting_bar : public auxilliary_status_bar {
public:
    // Public so that a test can set it back to 0 after the first paints and count from there.
    int paints = 0;

private:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        auxilliary_status_bar::paintEvent(event);
    }
};

class status_bars : public testing::Test {
protected:
    void SetUp() override {
        // The window takes ownership of the bar, which is why the fixture never deletes it.
        window.setCentralWidget(bar);
        set_message_bar(window.statusBar());
        window.resize(480, 60);
        window.show();
        // Key presses and shortcuts need an active window. A failed assertion here keeps the test
        // body from running at all.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Posts to the native window instead of sending, so the key waits in the queue until something
    // handles events, as a real key press during work would. Qt deletes the event after delivery.
    void queue_key(Qt::Key key) {
        QCoreApplication::postEvent(window.windowHandle(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }
    QString message() { return window.statusBar()->currentMessage(); }

    QMainWindow window;
    counting_bar* bar = new counting_bar;
};

TEST_F(status_bars, only_the_outermost_scope_shows) {
    status_busy_scope outer("Outer...");
    outer.report(0.25f);
    {
        // Built on the reporter of the outer scope, the inner one neither moves the meter nor
        // changes the message: its 0.9 leaves the bar at 0.25.
        status_busy_scope inner(*outer.reporter(), "Inner...");
        inner.report(0.9f);
        EXPECT_EQ(bar->progress(), 0.25f);
    }
    // Progress beyond the end is cut to 1.
    outer.report(1.5f);
    EXPECT_EQ(bar->progress(), 1);
    EXPECT_EQ(message(), "Outer...");

    // Ending the scope early does what its destructor would: the message returns to "Ready", the
    // meter goes and input is let through again.
    outer.end();
    EXPECT_EQ(message(), "Ready");
    EXPECT_FALSE(bar->in_progress());
    EXPECT_FALSE(input_gate_closed());

    const status_busy_scope next("Next...");
    // A second end does nothing. Otherwise it would clear the message and meter of the scope that
    // has started since, and so would the destructor of the outer scope.
    outer.end();
    EXPECT_EQ(message(), "Next...");
    EXPECT_TRUE(bar->in_progress());
}

TEST_F(status_bars, escape_stops_only_cancellable_work_and_other_keys_are_lost) {
    test::message_recorder messages;
    int shortcuts = 0;
    QObject::connect(new QShortcut(Qt::Key_F5, &window), &QShortcut::activated, [&] { ++shortcuts; });
    for (const bool cancellable : {false, true}) {
        // The guard returns false when the work was stopped, so its result must be the opposite of
        // whether Escape may stop it.
        const bool finished = run_guarded([&] {
            status_busy_scope busy("Working...", {.cancellable = cancellable});
            QTest::keyClick(window.windowHandle(), Qt::Key_F5);
            queue_key(Qt::Key_Escape);
            // This call handles the queued Escape, though progress has not changed: the chance to
            // stop does not depend on the meter moving.
            busy.report(0);  // too little to move the meter
        });
        EXPECT_EQ(finished, !cancellable);
        EXPECT_FALSE(bar->in_progress());
    }
    // Gives late events time to arrive, so that a key that was merely held back, and not dropped,
    // would still be counted below.
    QTest::qWait(10);
    // Two passes but one message: without the cancellable option Escape is dropped silently.
    EXPECT_THAT(messages.texts(), testing::ElementsAre("Operation stopped."));
    EXPECT_EQ(shortcuts, 0);
    // The same key works once the scopes are gone, which shows that the shortcut itself was in
    // order.
    QTest::keyClick(window.windowHandle(), Qt::Key_F5);
    EXPECT_EQ(shortcuts, 1);
}

// A command key or a request to close, which the work drops, is answered at once in the status line.
TEST_F(status_bars, a_command_asked_for_during_work_that_escape_stops_is_told_to_wait) {
    // The command table is shared, so the entry is taken out again at the end of the test.
    commands().add({{"test.quit", "&Quit", "Ctrl+Q", "", [] {}}});
    // Makes a function that presses the key later. The key and modifiers are copied into it,
    // because they are gone by the time it is called.
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [=, this] { QTest::keyClick(window.windowHandle(), key, modifiers); };
    };
    struct request {
        const char* what;
        std::function<void()> ask;
        bool is_command;
    };
    const request requests[] = {
        {"the key of a command", press(Qt::Key_Q, Qt::ControlModifier), true},
        {"a close from the window manager",
         [this] { QCoreApplication::postEvent(window.windowHandle(), new QEvent(QEvent::Close)); }, true},
        {"a key of no command", press(Qt::Key_F5, Qt::NoModifier), false},
    };
    for (const request& asked : requests) {
        for (const bool cancellable : {false, true}) {
            SCOPED_TRACE(testing::Message() << asked.what << (cancellable ? ", cancellable" : ""));
            status_busy_scope busy("Rendering...", {.cancellable = cancellable});
            // The first report shows the plain message before anything is asked for.
            busy.report(0.1f);
            EXPECT_EQ(message(), "Rendering...");
            asked.ask();
            // A posted close is still in the queue here and is handled during a report. The second
            // report shows that the hint stays and is not overwritten by the next progress.
            busy.report(0.2f);
            busy.report(0.3f);
            // The hint needs both conditions: a request that is a command, and work that Escape
            // can really stop.
            EXPECT_EQ(message().toStdString(),
                      asked.is_command && cancellable ? "Rendering... Press Escape to stop it first." : "Rendering...");
        }
    }
    EXPECT_TRUE(window.isVisible()) << "the close was dropped with the work";
    commands().remove("test.quit");
}

// For work that goes on while the main window is minimised.
TEST_F(status_bars, the_title_can_show_how_far_the_work_has_got) {
    window.setWindowTitle("Mesaform - hills");
    {
        status_busy_scope busy("Raytracing scene to disk...", {.title_progress = true});
        // The percentage is cut, not rounded: 37.6 shows as 37.
        busy.report(0.376f);
        EXPECT_EQ(window.windowTitle(), "37% - Mesaform - hills");
    }
    EXPECT_EQ(window.windowTitle(), "Mesaform - hills");
}

// With a document window maximised, the title is the program's and the document's, "Mesaform - [hills]": the progress
// goes before both, and afterwards the document's title still follows its changes.
TEST(status_title, keeps_a_maximised_documents_part_of_the_title) {
    QMainWindow window;
    window.menuBar()->addMenu("&File");
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    set_message_bar(window.statusBar());
    window.setWindowTitle("Mesaform");
    // Adding it to the area hands the document over to its subwindow, so it is not deleted here.
    QWidget* document = new QWidget;
    document->setWindowTitle("hills @ 50%");
    QMdiSubWindow* child = area->addSubWindow(document);
    window.resize(480, 300);
    window.show();
    child->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Qt joins the two titles itself for a maximised child; the test relies on that as its
    // starting point.
    ASSERT_EQ(window.windowTitle().toStdString(), "Mesaform - [hills @ 50%]");
    {
        status_busy_scope busy("Raytracing scene...", {.title_progress = true});
        busy.report(0.5f);
        EXPECT_EQ(window.windowTitle().toStdString(), "50% - Mesaform - [hills @ 50%]");
    }
    EXPECT_EQ(window.windowTitle().toStdString(), "Mesaform - [hills @ 50%]");
    // Renamed after the scope has ended: the joined title must still follow, so putting the old
    // title back may not have cut Qt's link to the document.
    document->setWindowTitle("hills * @ 50%");
    EXPECT_EQ(window.windowTitle().toStdString(), "Mesaform - [hills * @ 50%]");
    // The window is a local, and its status bar goes with it, so the shared pointer is cleared
    // first.
    set_message_bar(nullptr);
}

TEST_F(status_bars, the_meter_is_painted_once_for_each_width) {
    status_busy_scope busy("Working...");
    // Gets the first paint of the meter done before the counter is set to 0.
    busy.report(0);
    bar->paints = 0;
    // Progress runs to a half in 500 steps, and the filled part is then 100 pixels wide. Five
    // reports fall on each pixel, and one paint is expected for each new width, not for each
    // report.
    for (int i = 1; i <= 500; ++i) busy.report(static_cast<float>(i) / 1000);
    EXPECT_EQ(bar->paints, 100);

    // Grabbing paints the bar as well, so it comes after the count has been checked.
    const QImage picture = bar->grab().toImage();
    // The filled part repeats a ramp of seven pixels, (0, 32 x, 16 x); pixel 97 of the meter is x = 97 % 7 = 6.
    EXPECT_EQ(picture.pixelColor(4 + 97, 6), QColor(0, 192, 96));
    // Pixels 0 to 99 of the meter are filled, so pixel 100 is the first that shows the background.
    EXPECT_EQ(picture.pixelColor(4 + 100, 6), bar->palette().base().color());

    // A minimised window shows the progress in its title even though this scope did not ask for
    // it, and without the program's name.
    window.setWindowState(Qt::WindowMinimized);
    busy.report(0.37f);
    EXPECT_EQ(window.windowTitle(), "37% done");
}

TEST_F(status_bars, panes_are_drawn_during_work_only_on_request) {
    canvas pane(&window);
    int drawn = 0;
    pane.on_paint = [&](const pixel_rect&) { ++drawn; };
    pane.show();
    for (const bool pump_paint : {false, true}) {
        status_busy_scope busy("Working...", {.pump_paint = pump_paint});
        // Asks for a paint without doing it, so whether the pane is drawn depends on what the
        // report lets through.
        pane.invalidate();
        busy.report(0.5f);
        // The count runs through both passes. The paint held back in the first is still due in the
        // second, and together with the new request it makes one drawing, not two.
        EXPECT_EQ(drawn, pump_paint ? 1 : 0);
    }
}

// Projected coordinates are long: their pane pushes the next one on, for as long as the bar lives, rather than run
// into it. Short texts leave every pane where it was placed.
TEST_F(status_bars, a_pane_makes_room_for_the_longest_text_of_the_one_before) {
    const int gap = 10;
    // Measured with the bar's own font, so that the expected positions hold on any system.
    const auto width = [&](const char* text) { return bar->fontMetrics().horizontalAdvance(text); };
    bar->set_pane_position(0, 2);
    bar->set_pane_position(1, 90);
    bar->set_pane_position(2, 255);
    bar->set_pane_text(0, "12, 34 px");
    bar->set_pane_text(1, "9.5, 3 m");
    EXPECT_EQ(bar->shown_position(1), 90);
    EXPECT_EQ(bar->shown_position(2), 255);

    const char* projected = "500,123.456, 4,600,789.012 m          ";
    // The text has to reach past 255, where the next pane was placed, or the checks below would
    // show nothing.
    ASSERT_GT(90 + width(projected) + gap, 255);
    bar->set_pane_text(1, projected);
    EXPECT_EQ(bar->shown_position(2), 90 + width(projected) + gap);
    // Neither a shorter text nor clearing the panes moves the next pane back, so it does not jump
    // about as coordinates change.
    bar->set_pane_text(1, "9.5, 3 m");
    bar->clear_panes();
    EXPECT_EQ(bar->shown_position(2), 90 + width(projected) + gap);
}

TEST(status_busy_scope, works_without_a_window_and_lets_go_of_the_reporter) {
    int own_reports = 0;
    // The reporter exists before the scope and has a function of its own, which the scope replaces
    // for as long as it lives.
    progress_reporter reporter([&](float) { ++own_reports; });
    {
        status_busy_scope busy(reporter, "Loading...", {.cancellable = true, .repaint = true});
        reporter.report(0.5f);
        EXPECT_EQ(status_text(), "Loading...");
    }
    reporter.report(1);
    // One of two reports: 0.5 went to the scope and did not reach this function, while 1 came
    // after the scope had given the reporter back.
    EXPECT_EQ(own_reports, 1);
    set_status_text("Hint");
    // A single underscore as the text brings back "Ready".
    set_status_text("_");
    EXPECT_EQ(status_text(), "Ready");
}

TEST(remaining_time, follows_the_latest_seven_rates) {
    remaining_time remaining;
    remaining.add_sample(0, 0);
    remaining.add_sample(0.2f, 0.3);
    // Three tenths of a second are too short a time to judge a rate by, so there is no estimate
    // yet.
    EXPECT_FALSE(remaining.estimate(0.2f));
    remaining.add_sample(0.25f, 1);
    // A quarter of the work took 1 second, so the other three quarters take 3. The rate runs from
    // the start, as the sample at 0.3 seconds did not count for itself.
    EXPECT_EQ(remaining.estimate(0.25f), 3);

    // Seven seconds at 1/64 each push the first, faster rate out of the average, and the remaining
    // half then takes 0.5 * 64 = 32 seconds. These fractions are exact in binary, which allows a
    // plain comparison.
    for (int i = 1; i <= 7; ++i) remaining.add_sample(0.25f + static_cast<float>(i) / 64, 1 + i);
    EXPECT_EQ(remaining.estimate(0.5f), 32);
}

TEST(remaining_time, holds_back_a_rise_of_one_second) {
    remaining_time remaining;
    remaining.add_sample(0, 0);
    // Half the work in 50 seconds is 0.01 a second, so a remainder of 0.413 means 41.3 seconds.
    remaining.add_sample(0.5f, 50);
    EXPECT_NEAR(*remaining.estimate(1 - 0.413f), 41.3, 0.01);
    // The figure would go up from 41.3 to 42.4, and the old one is kept so that the display does
    // not flicker. The rise to 43.6 below is large enough to be shown.
    EXPECT_NEAR(*remaining.estimate(1 - 0.424f), 41.3, 0.01);
    EXPECT_NEAR(*remaining.estimate(1 - 0.436f), 43.6, 0.01);
}

TEST(cursors, the_hourglass_nests_and_gives_way_to_dialogs) {
    // Qt returns null when no override cursor is set, so this may be called only while an
    // hourglass is up.
    const auto shape = [] { return QApplication::overrideCursor()->shape(); };
    {
        const wait_cursor outer;
        { const wait_cursor inner, unused(false); }
        test::dialog_user user;
        // Registered before the dialog opens, because DoModal does not return until the dialog has
        // been answered; the check runs while it is up.
        user.expect("Question", [&](test::dialog_driver&) { EXPECT_EQ(shape(), Qt::ArrowCursor); });
        CRuggedDialog("Question", "preferences/folders.htm").DoModal();
        EXPECT_EQ(shape(), Qt::WaitCursor);
    }
    // Nothing is left on Qt's cursor stack: the nested hourglass removed its own entry, and the
    // one made with false left none behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(cursors, go_to_the_window_that_asked_for_them) {
    // Asking for a cursor before a window has been named must do no harm.
    set_cursor_resource(cursor_id::size_all);  // nowhere yet

    QWidget pane;
    set_cursor_window(&pane);
    for (const cursor_id own : {cursor_id::crosshair, cursor_id::off_heightfield}) {
        set_cursor_resource(own);
        EXPECT_EQ(pane.cursor().pixmap().size(), QSize(32, 32));
        // Both of these are drawn from pictures, and the hot spot is the point of the picture that
        // the mouse position refers to.
        EXPECT_EQ(pane.cursor().hotSpot(), QPoint(15, 15));
    }
    show_arrow_cursor();
    EXPECT_EQ(pane.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
