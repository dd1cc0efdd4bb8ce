// The Plug-in Tools toolbar: where its buttons go along a row and down a side, what an icon's transparent pixels
// leave, which presses give a command, and how the user tells buttons without an icon apart.
#include <gmock/gmock.h>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolTip>
#include <string>
#include <vector>

#include "app/frames/user_toolbar.h"
#include "platform/screen/dib_image.h"
#include "ui/commands/command_table.h"

namespace {

using mesaform::plugin_tool_button;
using mesaform::user_toolbar;

// Transparent everywhere but the pixel (3, 2), which is red.
plugin_tool_button row(int32_t command_id) {
    plugin_tool_button made;
    made.command_id = command_id;
    for (std::size_t at = 0; at < made.icon.size(); at += 3) made.icon[at + 2] = 1;
    const std::size_t red = (2 * MSF_ICON_WIDTH + 3) * 3;
    made.icon[red] = 255;
    made.icon[red + 2] = 0;
    return made;
}

std::vector<plugin_tool_button> rows(int count) {
    std::vector<plugin_tool_button> made;
    for (int i = 0; i < count; ++i) made.push_back(row(20000 + i));
    return made;
}

std::vector<int> lefts(const user_toolbar& bar) {
    std::vector<int> found;
    for (const auto& button : bar.buttons()) found.push_back(button->get_rect().left);
    return found;
}

std::vector<int> tops(const user_toolbar& bar) {
    std::vector<int> found;
    for (const auto& button : bar.buttons()) found.push_back(button->get_rect().top);
    return found;
}

TEST(user_toolbar, lays_out_three_buttons_along_a_row_and_down_a_side) {
    user_toolbar bar;
    bar.attach(rows(3));
    EXPECT_EQ(lefts(bar), (std::vector<int>{5, 26, 47}));
    EXPECT_EQ(tops(bar), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(bar.sizeHint(), QSize(72, 26));

    bar.set_orientation(Qt::Vertical);
    EXPECT_EQ(lefts(bar), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(tops(bar), (std::vector<int>{7, 27, 47}));
    EXPECT_EQ(bar.sizeHint(), QSize(32, 19 * 3 + 15));  // room for the last button, which ends at 66
}

TEST(user_toolbar, steps_by_21_along_a_row_while_it_grows_by_20) {
    user_toolbar bar;
    bar.attach(rows(9));
    EXPECT_EQ(bar.buttons().back()->get_rect().right, 193);
    EXPECT_EQ(bar.sizeHint().width(), 192);
}

TEST(user_toolbar, keeps_the_face_colour_where_the_icon_is_transparent) {
    user_toolbar bar;
    bar.attach(rows(1));
    const quorin::dib& picture = bar.buttons().front()->image();
    const quorin::packed_color face = quorin::to_packed_color(bar.palette().button().color());
    EXPECT_EQ(picture.get_pixel24(3, 2), (quorin::packed_color{255, 0, 0}));
    EXPECT_EQ(picture.get_pixel24(0, 0), face);
    EXPECT_EQ(picture.get_pixel24(15, 14), face);
}

TEST(user_toolbar, finds_buttons_by_command_and_starts_them_disabled) {
    user_toolbar bar;
    bar.attach(rows(3));
    EXPECT_FALSE(bar.buttons_enabled());
    bar.set_button_down(20001, true);
    EXPECT_FALSE(bar.buttons()[0]->is_down());
    EXPECT_TRUE(bar.buttons()[1]->is_down());
    EXPECT_EQ(bar.find_button(20003), nullptr);
    bar.set_button_down(20003, true);  // no such button: nothing happens
}

TEST(user_toolbar, gives_a_command_only_for_a_release_over_the_pressed_enabled_button) {
    user_toolbar bar;
    bar.attach(rows(2));
    bar.resize(bar.sizeHint());
    std::vector<int> commands;
    bar.on_command = [&](int command) { commands.push_back(command); };

    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(36, 13));
    EXPECT_TRUE(commands.empty());  // disabled

    bar.enable_buttons(true);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(36, 13));
    EXPECT_EQ(commands, std::vector<int>{20001});

    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(15, 13));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(36, 13));  // over another button
    EXPECT_EQ(commands, std::vector<int>{20001});
}

// What reaches the window above the bar: the status bar's texts, in order.
class status_catcher : public QWidget {
public:
    std::vector<std::string> tips;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::StatusTip) return QWidget::event(event);
        tips.push_back(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
};

TEST(user_toolbar, names_each_tool_in_its_tooltip_and_gives_the_status_bar_its_prompt_or_else_its_name) {
    quorin::commands().add({{"plugin.20000", "&Nudge", "", "Raises the post that is pressed", [] {}}});
    std::vector<plugin_tool_button> named = rows(2);
    named[0].name = "Nudge";
    named[1].name = "Smear";  // its command has no prompt
    quorin::commands().add({{"plugin.20001", "&Smear", "", "", [] {}}});
    status_catcher window;
    auto* bar = new user_toolbar(&window);
    bar->attach(named);
    bar->resize(bar->sizeHint());
    window.show();

    const auto move_to = [&](QPoint at) {
        QMouseEvent moved(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &moved);
    };
    move_to(QPoint(15, 13));
    move_to(QPoint(16, 12));  // the same button: nothing new
    move_to(QPoint(36, 13));
    move_to(QPoint(49, 20));  // the frame, beside the buttons
    EXPECT_EQ(window.tips, (std::vector<std::string>{"Raises the post that is pressed", "Smear", ""}));

    // What the bar answers when asked for a tooltip; nothing beside the buttons, where it lets the question go on.
    const auto tooltip_at = [&](QPoint at) {
        QHelpEvent asked(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QCoreApplication::sendEvent(bar, &asked);
        return asked.isAccepted() && QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(tooltip_at(QPoint(15, 13)), "Nudge");
    EXPECT_EQ(tooltip_at(QPoint(36, 13)), "Smear");
    EXPECT_EQ(tooltip_at(QPoint(2, 2)), "");
    quorin::commands().remove("plugin.20000");
    quorin::commands().remove("plugin.20001");
}

}  // namespace
