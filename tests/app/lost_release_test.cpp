// A brush stroke whose button-up goes to another window, on the real X server with its window manager: another window
// raised in the middle of the drag ends the stroke there, and it is journaled like one that was released.
#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "support/run_shell.h"
#include "support/running_app.h"
#include "tools/tool_manager.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

struct lost_release_on_display : test::running_app {
    static void xdotool(const std::string& arguments) { test::shell_output("xdotool " + arguments); }

    // Lets the X server's news in, as a user's program would keep answering while the mouse moves.
    static void let_events_in() { QTest::qWait(150); }

    std::vector<float> posts(const doc& document) const {
        std::vector<float> all;
        for (int row = 0; row < document.hf.breadth(); ++row) {
            for (int column = 0; column < document.hf.width(); ++column)
                all.push_back(document.hf.elevation(column, row));
        }
        return all;
    }
};

TEST_F(lost_release_on_display, a_window_raised_mid_drag_ends_the_stroke_and_smooth_then_undo_keeps_its_dabs) {
    doc& document = new_document(64, 64);
    const std::vector<float> flat = posts(document);
    toolbox().select_tool(tool_id::raise);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }, 5000));

    // Another program's window, behind ours until the middle of the drag.
    QWidget other;
    other.setWindowTitle("Another program");
    other.resize(200, 150);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }, 5000));

    QWidget& map = window().active_view()->map().surface();
    const QPoint start = map.mapToGlobal(map.rect().center());
    xdotool("mousemove --sync " + std::to_string(start.x()) + " " + std::to_string(start.y()));
    let_events_in();
    xdotool("mousedown 1");
    let_events_in();
    for (int step = 1; step <= 3; ++step) {
        xdotool("mousemove --sync " + std::to_string(start.x() + 8 * step) + " " + std::to_string(start.y()));
        let_events_in();
    }
    ASSERT_TRUE(pointer_input().down()) << "the drag did not reach the pane";
    xdotool("windowactivate --sync " + std::to_string(other.winId()));
    EXPECT_TRUE(QTest::qWaitFor([] { return !pointer_input().down(); }, 5000)) << "the stroke goes on";
    xdotool("mouseup 1");
    let_events_in();

    const std::vector<float> stroked = posts(document);
    ASSERT_NE(stroked, flat) << "no dab";
    EXPECT_EQ(document.journal.position(), 0) << "the stroke is not journaled";
    EXPECT_GT(document.hf.current_max(), 0) << "the range did not follow the stroke";

    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }, 5000));
    test::run_command("filter.smooth");
    settle();
    test::run_command("edit.undo");
    settle();
    EXPECT_EQ(posts(document), stroked) << "Undo of Smooth lost the dabs";
}

}  // namespace
}  // namespace mesaform
