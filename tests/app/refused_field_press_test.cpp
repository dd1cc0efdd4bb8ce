// A tool setting typed wrong and left by a press on the map, on the real X server: the press brings up the refusal,
// whose box takes the button's release, and once the user has answered it nothing is drawn.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "foundation/errors/message_box.h"
#include "support/run_shell.h"
#include "support/running_app.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

struct refused_field_on_display : test::running_app {
    static void xdotool(const std::string& arguments) { test::shell_output("xdotool " + arguments); }
    static void let_events_in() { QTest::qWait(150); }
};

TEST_F(refused_field_on_display, the_press_that_leaves_a_refused_field_draws_nothing) {
    doc& document = new_document(64, 64);
    toolbox().select_tool(tool_id::rectangle);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }, 5000));
    QLineEdit& width = *toolbox().settings_panel->controls().fields.at(0);
    const std::string kept = width.text().toStdString();

    // The user lets go of the button while the box is up, as one does before reading it.
    std::vector<std::string> shown;
    const quorin::message_presenter answering = quorin::set_message_presenter([&](const quorin::message& box) {
        shown.push_back(box.text);
        xdotool("mouseup 1");
        let_events_in();
        return quorin::answer::yes;
    });

    width.setFocus(Qt::MouseFocusReason);
    width.selectAll();
    QTest::keyClicks(&width, "NaN");
    QWidget& map = window().active_view()->map().surface();
    const QPoint start = map.mapToGlobal(map.rect().center());
    xdotool("mousemove --sync " + std::to_string(start.x()) + " " + std::to_string(start.y()));
    let_events_in();
    xdotool("mousedown 1");
    let_events_in();
    for (int step = 1; step <= 3; ++step) {
        xdotool("mousemove --sync " + std::to_string(start.x() + 8 * step) + " " +
                std::to_string(start.y() + 6 * step));
        let_events_in();
    }
    quorin::set_message_presenter(answering);

    EXPECT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
    EXPECT_EQ(width.text().toStdString(), kept);
    EXPECT_FALSE(pointer_input().down()) << "a press goes on that the user has let go of";
    EXPECT_FALSE(document.journal.can_undo()) << "a box was drawn that the user did not draw";
    EXPECT_FALSE(document.is_modified());
}

}  // namespace
}  // namespace mesaform
