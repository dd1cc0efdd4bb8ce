// The modules of the plug-in authors' guide, built from its code against the installed SDK, in the program as their
// user has them: installed in a fresh user plugins folder before the program starts, run from the menus, the plug-in
// toolbar and the file commands, and undone.
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../pluginhost/module_files.h"
#include "app/frames/user_toolbar.h"
#include "document/doc.h"
#include "document/open_documents.h"
#include "foundation/text/format_text.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_tools.h"
#include "pluginhost/shaders/shader_plugins.h"
#include "support/running_app.h"
#include "tools/tool_settings_panel.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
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
        for (const char* built : {"guide/myplugins.mtf", "guide/halve.mtf", "guide/kinds.mtf"})
            modules.push_back(test::install_module(built));
        modules.push_back(test::install_module("guide/sand.mtf", "shaders"));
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

    // Types into the edit box of the tool settings panel, and leaves it as Return does.
    void type_in_panel(const QString& text) {
        for (QLineEdit* field : window().findChildren<QLineEdit*>()) {
            if (field->isHidden() || !dynamic_cast<tool_settings_panel*>(field->parentWidget())) continue;
            field->setText(text);
            emit field->editingFinished();
            settle();
            return;
        }
        ADD_FAILURE() << "no edit box in the tool settings panel";
    }
    QString shown_in_panel() {
        for (QLineEdit* field : window().findChildren<QLineEdit*>())
            if (!field->isHidden() && dynamic_cast<tool_settings_panel*>(field->parentWidget())) return field->text();
        return {};
    }

    // The title and text of the box that a module shows itself while it runs: the program's input gate lets only that
    // box have the user's input then, so it is answered here rather than by the user's script.
    std::string answer_module_box(const std::function<void()>& open) {
        std::string shown;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = (box->windowTitle() + ": " + box->text()).toStdString();
                box->accept();
            }
        });
        look.start(10);
        open();
        settle();
        return shown;
    }

    // Column + 10 x row + a quarter.
    static float ramp(int column, int row) { return static_cast<float>(column + 10 * row) + 0.25F; }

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

// The guide's second module: a tool with its panel, an inputter, an outputter, a format and a reporter.
TEST_F(guide_modules, the_other_kinds_read_and_write_their_files_and_the_tool_is_undone_to_the_post) {
    new_document(8, 6);

    // The tool digs by what its panel says, and a replayed stroke by what the panel said at its press.
    click_plugin_tool("Dent");
    EXPECT_EQ(shown_in_panel(), "1");
    type_in_panel("2.5");
    drag_on_map({{3, 2}});
    type_in_panel("some");  // no depth: the panel shows the depth that stays
    EXPECT_EQ(shown_in_panel(), "2.5");
    type_in_panel("4");
    drag_on_map({{5, 1}});
    expect_posts(0, {{{3, 2}, -2.5F}, {{5, 1}, -4}});
    undo();
    expect_posts(0, {{{3, 2}, -2.5F}});
    redo();
    expect_posts(0, {{{3, 2}, -2.5F}, {{5, 1}, -4}});
    undo();
    undo();
    expect_posts(0);
    redo();
    redo();
    expect_posts(0, {{{3, 2}, -2.5F}, {{5, 1}, -4}});
    // Undo replays the first stroke with its depth and leaves the tool with it, which the panel shows once the tool is
    // chosen again.
    undo();
    EXPECT_EQ(shown_in_panel(), "4");
    click_plugin_tool("Bump");
    click_plugin_tool("Dent");
    EXPECT_EQ(shown_in_panel(), "2.5");
    redo();
    expect_posts(0, {{{3, 2}, -2.5F}, {{5, 1}, -4}});

    // The outputter writes every post; its file holds the size and then each row.
    const std::string text = folder.path("posts.txt");
    const plugin_manager& loaded = *plugins();
    // By its command, since the outputter and the inputter are both "Text..." in their menus.
    const auto run_plugin = [&](const std::string& name) {
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            if (loaded.plugin_at(i)->name() != name) continue;
            test::run_command(quorin::format_text("plugin.%d", static_cast<int>(loaded.plugin_at(i)->command_id())));
            return;
        }
        ADD_FAILURE() << "no plug-in " << name;
    };
    user.expect("Text Export", [&](test::dialog_driver& dialog) { dialog.set("File", text).ok(); });
    run_plugin("Text Export...");
    settle();
    std::string expected = "8 6\n";
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            const char* post = column == 3 && row == 2 ? "-2.5" : column == 5 && row == 1 ? "-4" : "0";
            expected += std::string(post) + (column < 7 ? " " : "\n");
        }
    EXPECT_EQ(folder.read("posts.txt"), expected);

    // The reporter's box, and the viewer's.
    EXPECT_EQ(answer_module_box([&] { choose_menu_item("Range Report"); }), "Range Report: 8 x 6 posts, from -4 to 0.");
    const quorin::int_size pane = window().active_view()->scene().picture_size();
    EXPECT_EQ(answer_module_box([&] { choose_menu_item("Pane Size"); }),
              quorin::format_text("Pane Size: The pane is %d x %d pixels.", pane.width, pane.height));

    // The inputter replaces every post with those of its file, and the history is gone.
    std::string ramp_text = "8 6\n";
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column)
            ramp_text += quorin::format_text("%.9g%c", ramp(column, row), column < 7 ? ' ' : '\n');
    folder.write("ramp.txt", ramp_text);
    user.expect("Text Import", [&](test::dialog_driver& dialog) { dialog.set("File", folder.path("ramp.txt")).ok(); });
    run_plugin("Text Import...");
    settle();
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column)
            ASSERT_EQ(document().hf.elevation(column, row), ramp(column, row)) << column << ", " << row;
    EXPECT_FALSE(document().journal.can_undo());
    EXPECT_THAT(user.texts(), testing::IsEmpty());

    // The format writes the posts as floats after its mark and the size, and reads them back as they were.
    doc* const exported = &document();
    user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", "Plain grid (*.pgrd)").set("Path", folder.path("ramp.pgrd")).ok();
    });
    test::run_command("file.export");
    const std::string bytes = folder.read("ramp.pgrd");
    ASSERT_EQ(bytes.size(), 12U + 8 * 6 * 4);
    EXPECT_EQ(bytes.substr(0, 4), "PGRD");
    int32_t size[2] = {};
    std::memcpy(size, bytes.data() + 4, sizeof size);
    EXPECT_EQ(size[0], 8);
    EXPECT_EQ(size[1], 6);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            float post = 0;
            std::memcpy(&post, bytes.data() + 12 + (row * 8 + column) * 4, sizeof post);
            EXPECT_EQ(post, ramp(column, row)) << column << ", " << row;
        }

    user.expect("Import Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", "Plain grid (*.pgrd)").set("Path", folder.path("ramp.pgrd")).ok();
    });
    user.will_answer(quorin::answer::yes);
    test::run_command("file.import");
    settle();
    ASSERT_NE(&document(), exported) << testing::PrintToString(user.texts());
    ASSERT_EQ(document().hf.size(), (quorin::int_size{8, 6}));
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column)
            ASSERT_EQ(document().hf.elevation(column, row), ramp(column, row)) << column << ", " << row;
    EXPECT_THAT(user.texts(), ElementsAre(testing::HasSubstr("Proceed with import?")));

    // The renderer clears the scene pane's picture to the sky's colour: 0.2, 0.4 and 0.6 of 255.
    scene_pane& scene = window().active_view()->scene();
    scene.aspects.objects.background.sky = quorin::CRGBColor{0.2F, 0.4F, 0.6F};
    user.expect("Render Document", [](test::dialog_driver& dialog) {
        dialog.set("Target", "Scene pane").set("Renderer", "Sky Render 1.0").ok();
    });
    test::run_command("scene.render_with_plugin");
    settle();
    const quorin::dib& picture = scene.scene_dib();
    ASSERT_TRUE(picture.is_created());
    for (const int_point at : {int_point{2, 2}, int_point{picture.width() / 2, picture.height() * 3 / 4}})
        EXPECT_EQ(picture.color_at(at.x, at.y), (quorin::packed_color{51, 102, 153})) << at.x << ", " << at.y;
    EXPECT_THAT(user.texts(), ElementsAre(testing::HasSubstr("Proceed with import?")));

    // The shader, from the shaders folder, is among those that the raytracer's dialog offers.
    std::vector<std::string> shaders;
    for (const auto& shader : shader_list()) shaders.push_back(shader->name());
    EXPECT_THAT(shaders, testing::Contains("Sand 1.0"));
}

}  // namespace
}  // namespace mesaform
