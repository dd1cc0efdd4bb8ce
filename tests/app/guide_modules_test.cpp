// The modules of the plug-in authors' guide, built from its code, in the program as their user has them: installed in
// a fresh user plugins folder before the program starts, run from the menus and the plug-in toolbar, and undone.
#include <gmock/gmock.h>

#include <QMouseEvent>
#include <QToolBar>
#include <filesystem>
#include <string>
#include <vector>

#include "../pluginhost/module_files.h"
#include "app/frames/user_toolbar.h"
#include "document/doc.h"
#include "document/open_documents.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_tools.h"
#include "support/running_app.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::int_point;
using testing::ElementsAre;

void send_mouse(QWidget& window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, point, window.mapToGlobal(point), button, held, {});
    QCoreApplication::sendEvent(&window, &event);
}

struct guide_modules : test::running_app {
    void SetUp() override {
        for (const char* built : {"guide/myplugins.mtf", "guide/halve.mtf"})
            modules.push_back(test::install_module(built));
        running_app::SetUp();
        ASSERT_THAT(user.texts(), testing::IsEmpty());
    }
    void TearDown() override {
        unregister_plugins();
        // The tests after this one start without them.
        for (const std::string& module : modules) std::filesystem::remove(module);
    }

    doc& document() { return *get_active_document(); }
    int weight(int_point at) { return document().selection.get_value(at.x, at.y); }  // 65535 for 1

    // Every post but those listed has `elevation`.
    void expect_posts(float elevation, const std::vector<std::pair<int_point, float>>& except = {}) {
        const doc& shown = document();
        for (int row = 0; row < shown.hf.breadth(); ++row) {
            for (int column = 0; column < shown.hf.width(); ++column) {
                float expected = elevation;
                for (const auto& [at, other] : except)
                    if (at == int_point{column, row}) expected = other;
                ASSERT_EQ(shown.hf.elevation(column, row), expected) << column << ", " << row;
            }
        }
    }

    void undo() {
        test::run_command("edit.undo");
        settle();
    }
    void redo() {
        test::run_command("edit.redo");
        settle();
    }

    void add(const char* amount) {
        user.expect("Add", [=](test::dialog_driver& dialog) { dialog.set("Amount", amount).ok(); });
        choose_menu_item("Add...");
    }

    // A click on the tool's button of the Plug-in Tools toolbar.
    void click_plugin_tool(const std::string& name) {
        ASSERT_NE(window().toolbars().plugin_tools, nullptr);
        user_toolbar* bar = nullptr;
        for (QWidget* child : window().toolbars().plugin_tools->findChildren<QWidget*>())
            if (auto* const buttons = dynamic_cast<user_toolbar*>(child)) bar = buttons;
        ASSERT_NE(bar, nullptr);
        for (const plugin_tool_button& row : plugin_tool_buttons()) {
            if (row.name != name) continue;
            const quorin::fake_bitmap_button* const button = bar->find_button(row.command_id);
            ASSERT_NE(button, nullptr);
            const QPoint middle(button->get_rect().left + button->get_rect().width() / 2,
                                button->get_rect().top + button->get_rect().height() / 2);
            send_mouse(*bar, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
            send_mouse(*bar, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
            settle();
            return;
        }
        FAIL() << "no plug-in tool " << name;
    }

    // The map pane's pixel in the middle of a heixel.
    QPoint pixel_at(int_point heixel) {
        const map_pane& map = window().active_view()->map();
        const int_point corner = map.grid_to_pane(heixel);
        const int half = map.zoom().numerator / 2;
        return {corner.x + half, corner.y + half};
    }

    // As the window system sends them: a press, a move to each place (the first where the button went down) and a
    // release.
    void drag_on_map(const std::vector<int_point>& heixels) {
        QWidget& surface = window().active_view()->map().surface();
        send_mouse(surface, QEvent::MouseButtonPress, pixel_at(heixels.front()), Qt::LeftButton, Qt::LeftButton);
        for (const int_point at : heixels)
            send_mouse(surface, QEvent::MouseMove, pixel_at(at), Qt::NoButton, Qt::LeftButton);
        send_mouse(surface, QEvent::MouseButtonRelease, pixel_at(heixels.back()), Qt::LeftButton, Qt::NoButton);
        settle();
    }

    std::vector<std::string> modules;
};

TEST_F(guide_modules, the_filter_tool_and_selector_are_undone_and_redone_to_the_post) {
    new_document(32, 32);
    expect_posts(0);

    // The filter's dialog keeps what it was given; a refusal reaches the user with its text and leaves nothing.
    user.expect("Add", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Amount"), "5");
        dialog.set("Amount", "some").refusal();
        dialog.set("Amount", 5).ok();
    });
    user.expect("Add", [](test::dialog_driver& box) {
        EXPECT_TRUE(box.shows("The amount must be a number."));
        box.ok();
    });
    choose_menu_item("Add...");
    add("3");
    expect_posts(8);
    add("0");
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: An amount of 0 changes nothing."));
    expect_posts(8);

    // A click bumps its post once; a drag each post that it moves onto once, the one pressed included.
    click_plugin_tool("Bump");
    drag_on_map({{10, 10}});
    drag_on_map({{20, 5}, {21, 5}, {21, 5}, {22, 5}});
    const std::vector<std::pair<int_point, float>> bumped{{{10, 10}, 13}, {{20, 5}, 13}, {{21, 5}, 13}, {{22, 5}, 13}};
    expect_posts(8, bumped);

    undo();
    expect_posts(8, {{{10, 10}, 13}});
    undo();
    expect_posts(8);
    undo();
    expect_posts(5);
    redo();
    redo();
    redo();
    expect_posts(8, bumped);

    // The selector takes the posts above the middle of the range.
    choose_menu_item("Select High Ground");
    for (const auto& [at, elevation] : bumped) EXPECT_EQ(weight(at), 65535) << at.x << ", " << at.y;
    EXPECT_EQ(weight({11, 10}), 0);
    undo();
    EXPECT_FALSE(document().selection.has_selection());
    redo();
    EXPECT_EQ(weight({21, 5}), 65535);
    EXPECT_EQ(weight({0, 0}), 0);
    test::run_command("selection.none");

    // The plain C filter.
    choose_menu_item("Halve");
    choose_menu_item("Halve");
    expect_posts(2, {{{10, 10}, 3.25F}, {{20, 5}, 3.25F}, {{21, 5}, 3.25F}, {{22, 5}, 3.25F}});
    undo();
    expect_posts(4, {{{10, 10}, 6.5F}, {{20, 5}, 6.5F}, {{21, 5}, 6.5F}, {{22, 5}, 6.5F}});
    redo();
    expect_posts(2, {{{10, 10}, 3.25F}, {{20, 5}, 3.25F}, {{21, 5}, 3.25F}, {{22, 5}, 3.25F}});
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: An amount of 0 changes nothing."));
}

}  // namespace
}  // namespace mesaform
