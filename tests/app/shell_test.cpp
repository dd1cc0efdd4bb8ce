// The main window: the file commands, the command log, keys, and the arrangement of windows and tool bars.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "../pluginhost/module_files.h"
#include "app/files/recent_files.h"
#include "app/frames/viewframe.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/memory/memory_manager.h"
#include "platform/desktop/clipboard.h"
#include "pluginhost/plugin_manager.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "support/running_app.h"
#include "tools/tool_manager.h"
#include "ui/dialogs/navigation_keys_dialog.h"
#include "ui/status/status_text.h"
#include "ui/ui_text.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::answer;
using test::run_command;
using testing::ElementsAre;
using testing::HasSubstr;

// Both file helpers queue the answer to the file dialog before they run the command, because the
// dialog opens and is answered while run_command is still at work.
struct shell : test::running_app {
    // Needs an open document window, since the active frame is used without a check.
    std::string caption() { return window().active_frame()->windowTitle().toStdString(); }

    void save_as(const char* name) {
        user.expect_file(folder.path(name));
        run_command("file.save_as");
    }

    void open(const char* name) {
        user.expect_file(folder.path(name));
        run_command("file.open");
    }
};

TEST_F(shell, new_makes_a_maximised_window_and_counts_only_confirmed_documents) {
    // Taken before any document exists, so that the last check of the menu bar can show that a
    // document brings further menus with it.
    const auto start_menu_count = window().menuBar()->actions().size();
    // Queued answers are used in turn: the first file.new is cancelled and the second confirmed.
    // The caption Untitled-1 then shows that the cancelled one used up no number.
    user.expect_cancel("Create New Mesaform Document");
    user.expect_ok("Create New Mesaform Document");
    run_command("file.new");
    run_command("file.new");
    settle();
    EXPECT_THAT(caption(), testing::StartsWith("Untitled-1"));
    EXPECT_TRUE(window().active_frame()->isMaximized());
    // The size in metres counts the gaps between samples and not the samples, so 256 px span 255 m
    // at one metre each.
    EXPECT_EQ(test::dialog_driver(window(), user).text("Document size"), "256 x 256 x 0 px (255 x 255 x 0 m)");
    EXPECT_GT(window().menuBar()->actions().size(), start_menu_count);

    // The sides differ so that a swap of x and z would show. With 512 rows the z origin is 511 and
    // the extent -511, which makes z run downwards to 0; 1024 m and 511 m are then shown as 1.02
    // and 0.51 km.
    const doc& on_earth = new_document(1025, 512, "Geographic");
    EXPECT_EQ(on_earth.title(), "Untitled-2");
    EXPECT_EQ(on_earth.coordsys()->origin_x(), 500000);
    EXPECT_EQ(on_earth.coordsys()->origin_z(), 511);
    EXPECT_EQ(on_earth.coordsys()->extent_z(), -511);
    EXPECT_EQ(size_pane_text(on_earth), "1025 x 512 x 0 px (1.02 x 0.51 km x 0 m)");

    // Gridlines are spaced in the document's own unit, from the origin that a new document is given.
    const auto expected_spacings = ElementsAre("1 m", "5 m", "10 m", "25 m", "50 m", "100 m");
    EXPECT_THAT(on_earth.gridlines.spacings, expected_spacings);
    EXPECT_EQ(on_earth.gridlines.origin_x, "500000 m");
    const doc& local = new_document(64, 48, "Local");
    EXPECT_THAT(local.gridlines.spacings, expected_spacings);
    EXPECT_EQ(local.gridlines.origin_z, "0 m");
    // A Raster document measures in pixels, so it gets a spacing list of its own instead of the
    // metric one.
    EXPECT_THAT(new_document(64, 48, "Raster").gridlines.spacings, ElementsAre("10 px"));
}

TEST_F(shell, a_new_document_that_fails_touches_no_open_one) {
    doc& first = new_document();
    // 64 MB is far too little for the next request: 20000 x 20000 is 400 million samples, which
    // would not fit even at one byte each.
    quorin::memory_manager::instance().set_limit_kb(64 * 1024);
    // The helper hands back the first document after the failure, so a failed creation neither
    // replaces the open document nor leaves a half-made one behind.
    EXPECT_EQ(&new_document(20000, 20000), &first);
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: could not create document."));
    EXPECT_EQ(first.title(), "Untitled-1");
    EXPECT_EQ(open_documents().size(), 1u);
}

TEST_F(shell, the_new_dialog_follows_presets_and_shows_the_cost) {
    user.expect("Create New Mesaform Document", [](test::dialog_driver& dialog) {
        // 1024 x 1024 is 1,048,576 samples, so 4 MB comes to four bytes for each. Setters return
        // the dialog, which lets the text be read straight after the change.
        EXPECT_EQ(dialog.set("Preset resolutions", "1024 x 1024").text("File size"), "4 MB");
        EXPECT_EQ(dialog.text("Memory usage"), "12 MB to 17 MB");
        EXPECT_EQ(dialog.set("+1", true).text("Breadth"), "1025");
        EXPECT_FALSE(dialog.visible("Warning"));
        // 30000 x 30000 is still accepted, with a warning. Raising the width to 40000 goes past
        // what the dialog takes: the file size goes blank and a refusal appears.
        EXPECT_TRUE(dialog.set("Width", 30000).set("Breadth", 30000).visible("Warning"));
        EXPECT_EQ(dialog.set("Width", 40000).text("File size"), "");
        EXPECT_NE(dialog.refusal(), "");
        // Presets opens a second dialog on top of this one, answered by the expectation queued
        // below. The new entry comes last and without its outer spaces, and the line "nothing",
        // which holds no size, adds no entry after it.
        EXPECT_EQ(dialog.press("Presets").entries("Preset resolutions").back(), "80 x 60 mine");
    });
    // Must be queued before file.new runs, because this dialog opens from inside the handler of
    // the first one.
    user.expect("Edit Document Sizes",
                [](auto& dialog) { dialog.set("Text", "/ 1 x 1\n 80 x 60 mine \nnothing\n").ok(); });
    run_command("file.new");
}

TEST_F(shell, saves_closes_and_opens_again_from_the_recent_files) {
    new_document(40, 30);
    save_as("hills.ter");
    // The regular expression has to match the whole caption, so nothing may follow the zoom, as in
    // "hills.ter @ 100%".
    EXPECT_THAT(caption(), testing::MatchesRegex("hills.ter @ [0-9,]+%"));
    // A second window on the same document. Opening the file again must then find the document
    // already open, so the count stays at two frames.
    run_command("window.new");
    open("hills.ter");
    EXPECT_EQ(window().frames().size(), 2u);

    // One file.close ends the document together with both of its windows, and as it was saved no
    // question is asked.
    run_command("file.close");
    settle();
    EXPECT_EQ(open_documents().size(), 0u);
    run_command("file.recent_1");
    ASSERT_TRUE(get_active_document());
    EXPECT_EQ(get_active_document()->hf.size(), (quorin::int_size{40, 30}));
    EXPECT_THAT(user.texts(), testing::IsEmpty());

    // Too short to be a document. The failed open must give one message, leave the open document
    // alone and stay out of the recent files.
    folder.write("damaged.ter", "trrn\x08");
    open("damaged.ter");
    EXPECT_EQ(user.texts().size(), 1u);
    EXPECT_EQ(open_documents().size(), 1u);
    EXPECT_THAT(recent_files(), ElementsAre(folder.path("hills.ter")));
    // The shortened path drops leading folders and keeps the file name whole.
    EXPECT_EQ(abbreviated_path("/home/someone/maps/of/the/north/hills.ter"), ".../of/the/north/hills.ter");
}

TEST_F(shell, unsaved_work_stays_open_until_it_is_saved_or_given_up) {
    new_document().mark_changed();
    run_command("window.new");
    window().active_frame()->close();  // not the document's last window, so nothing is asked
    new_document().mark_changed();

    // The answers go to the documents in the order they were made: no for Untitled-1, then cancel
    // for Untitled-2, which calls off the whole closing.
    user.will_answer(answer::no);
    user.will_answer(answer::cancel);
    EXPECT_FALSE(window().close());
    // The list is exact, so it also proves that closing the extra window above asked nothing.
    EXPECT_THAT(user.texts(), ElementsAre("Save changes to Untitled-1?", "Save changes to Untitled-2?"));

    // An untitled document has no file yet, so yes leads on to the save dialog. Cancelling that
    // must count as not saved and keep the window open.
    user.will_answer(answer::yes);
    user.expect_cancel("Save Mesaform Document");
    EXPECT_FALSE(window().active_frame()->close());
    // Untitled-1 was given up with no, yet its window is still here: a closing that is called off
    // later on closes none of the windows.
    EXPECT_EQ(window().frames().size(), 2u);

    // The folder exists just long enough to give the document a path. Once it is gone, the next
    // save to that path has to fail.
    std::filesystem::create_directory(folder.path("gone"));
    save_as("gone/a.ter");
    std::filesystem::remove_all(folder.path("gone"));
    // The save left the document unchanged, and without a new change file.close would ask nothing
    // and not try to save.
    get_active_document()->mark_changed();
    user.will_answer(answer::yes);
    run_command("file.close");
    EXPECT_THAT(user.texts().back(), HasSubstr("can't create file"));
    EXPECT_EQ(window().frames().size(), 2u);

    user.will_answer(answer::no);
    user.will_answer(answer::no);
    EXPECT_TRUE(window().close());
}

// What New from Clipboard makes exists nowhere else, and the clipboard may hold something else by the time the program
// ends: such a document asks to be saved on closing its window and on quitting. A fresh File > New has nothing to lose.
TEST_F(shell, a_document_made_from_the_clipboard_asks_to_be_saved) {
    new_document();
    // Two rows of two numbers, split by a tab and a line end, are enough for a document.
    quorin::clipboard().put_text("1\t2\r\n3\t4");
    for (int made = 0; made < 2; ++made) {
        run_command("file.new_from_clipboard");
        settle();
    }
    ASSERT_EQ(window().frames().size(), 3u);
    user.will_answer(answer::cancel);
    EXPECT_FALSE(window().active_frame()->close());
    EXPECT_THAT(user.texts(), ElementsAre("Save changes to Untitled-3?"));

    // Forgets the question already checked, so that the next list holds just those asked on
    // quitting.
    user.clear();
    user.will_answer(answer::no);
    user.will_answer(answer::no);
    EXPECT_TRUE(window().close());
    // Untitled-1, the fresh document, is missing from the list because it has nothing to lose.
    EXPECT_THAT(user.texts(), ElementsAre("Save changes to Untitled-2?", "Save changes to Untitled-3?"));
}

// The stroke has changed the document already: closing must not lose it unasked.
TEST_F(shell, closing_in_the_middle_of_a_stroke_journals_it_and_asks_to_save_it) {
    doc& document = new_document();
    toolbox().select_tool(tool_id::raise);
    QWidget& map = window().active_view()->map().surface();
    const QPoint middle = map.rect().center();
    // Delivers the event to the map at once, without the real pointer. For a move, button is
    // NoButton and held names what is down; for a release, held no longer contains the button.
    const auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, point, map.mapToGlobal(point), button, held, {});
        QCoreApplication::sendEvent(&map, &event);
    };
    const std::vector<std::pair<const char*, std::function<bool()>>> closings = {
        {"the program", [&] { return window().close(); }},
        {"the document's window", [&] { return window().active_frame()->close(); }},
    };
    for (const auto& [name, close] : closings) {
        SCOPED_TRACE(name);
        // Read anew in each round, since the round before has left its stroke in the journal.
        const int position = document.journal.position();
        send(QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, middle + QPoint(6, 0), Qt::NoButton, Qt::LeftButton);
        // Cancel keeps the document open, so the second way of closing can be tried on it too.
        user.will_answer(answer::cancel);
        EXPECT_FALSE(close());
        // The stroke is over although no release has come yet. It must be in the journal as one
        // step by the time the question appears.
        EXPECT_FALSE(pointer_input().down());
        EXPECT_EQ(document.journal.position(), position + 1);
        EXPECT_EQ(user.texts().back(), "Save changes to Untitled-1?");
        // The late release reaches a map with no stroke in progress and readies the mouse for the
        // next round.
        send(QEvent::MouseButtonRelease, middle + QPoint(6, 0), Qt::LeftButton, Qt::NoButton);
    }
    user.will_answer(answer::no);
    EXPECT_TRUE(window().close());
}

TEST_F(shell, a_document_changed_outside_is_reloaded_on_activation) {
    doc& document = new_document();
    save_as("a.ter");
    // Writes a different document of the default size over the same file, as another program
    // might.
    doc().save_as(folder.path("a.ter"));
    // Nine seconds ahead makes the file clearly newer than the first save, even where both writes
    // fall within the same tick of the file clock.
    std::filesystem::last_write_time(folder.path("a.ter"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(9));
    user.will_answer(answer::yes);
    // Stands in for the user coming back to the program, without relying on a window manager.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    settle();
    // The reference taken before the reload is still used, so the document must be reloaded in
    // place and not replaced by another object.
    EXPECT_EQ(document.hf.width(), doc::default_side);
}

TEST_F(shell, logs_commands_by_their_menu_path_and_survives_a_failing_one) {
    new_document();
    user.expect("Log Commands", [&](auto& dialog) {
        dialog.set("Save log text to", folder.path("log")).set("Monitor document integrity", true).ok();
    });
    run_command("help.log_commands");
    user.expect_cancel("Export Folders");
    run_command("preferences.export_folders");
    user.expect_cancel("General Preferences");
    run_command("preferences.general");
    run_command("filter.smooth");
    // The comma sets the status text before the throw, so the check for "Ready" shows that a
    // failing command does not leave its own status behind.
    quorin::commands().add(
        {{"test.fail", "Fail", "", "", [] { set_status_text("Working"), throw quorin::text_error("no"); }}});
    run_command("test.fail");
    EXPECT_EQ(status_text(), "Ready");
    // The same command, run while logging is on, stops it and says so. The log is read after that.
    run_command("help.log_commands");

    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: no", "Command logging stopped."));
    EXPECT_THAT(folder.read("log"), HasSubstr("\nMenu cmd File, Preferences, Export Folders...\r\n"));
    EXPECT_THAT(folder.read("log"), HasSubstr("\nMenu cmd File, Preferences, General...\r\n"));
    EXPECT_THAT(folder.read("log"), HasSubstr("Document integrity: okay\r\n"));
}

// The scanline renderer is reached from the View menu, not by its keys alone.
TEST_F(shell, the_view_menu_holds_the_scanline_rendering_commands) {
    new_document();
    settle();
    std::vector<std::string> items;
    for (QAction* top : window().menuBar()->actions()) {
        // Menu texts carry mnemonic marks, so they are stripped before the names are compared.
        if (!top->menu() || quorin::without_mnemonics(top->text()) != "View") continue;
        for (QAction* group : top->menu()->actions()) {
            if (!group->menu() || quorin::without_mnemonics(group->text()) != "Scanline Rendering") continue;
            for (QAction* item : group->menu()->actions()) {
                items.push_back(quorin::without_mnemonics(item->text()).toStdString());
            }
        }
    }
    EXPECT_THAT(items, ElementsAre("Render...", "Colorize"));
}

// Qt runs nothing for a key that two actions claim.
TEST_F(shell, no_two_commands_share_a_key) {
    std::map<QString, std::string> owners;
    for (const std::string& id : quorin::commands().ids()) {
        for (const QKeySequence& key : quorin::commands().action(id)->shortcuts()) {
            // try_emplace leaves an existing entry alone, so on a clash known still names the
            // first owner and the message can give both commands.
            const auto [known, is_new] = owners.try_emplace(key.toString(), id);
            EXPECT_TRUE(is_new) << key.toString().toStdString() << ": " << known->second << " and " << id;
        }
    }
    // Guards against an empty pass: with no commands or no keys collected, the loop above would
    // succeed without checking anything.
    EXPECT_EQ(owners.at("Ctrl+S"), "file.save");
}

TEST_F(shell, keys_work_without_a_document_too) {
    window().activateWindow();
    // Shortcuts of a window work only while it is active, so the key must not be sent before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_9, Qt::AltModifier);
    EXPECT_EQ(window().toolBarArea(window().toolbars().tools), Qt::LeftToolBarArea);
}

TEST_F(shell, switch_sides_moves_both_tool_bars_there_and_back) {
    // The bars start on the right, so the first switch brings them to the left and the second back
    // again.
    for (const auto side : {Qt::LeftToolBarArea, Qt::RightToolBarArea}) {
        settle();
        run_command("window.toolbars.switch_sides");
        EXPECT_EQ(window().toolBarArea(window().toolbars().tools), side);
        EXPECT_EQ(window().toolBarArea(window().toolbars().brushes), side);
    }
}

// The window opens tall enough for both tool columns to show every button, unless the screen is too small for that.
TEST_F(shell, the_tool_columns_show_every_button_where_the_screen_has_room) {
    window().show();
    settle();
    // The height left over by panels and docks, which is the most the window can be expected to
    // fill.
    const int room = window().screen()->availableSize().height();
    for (const QToolBar* column : {window().toolbars().tools, window().toolbars().brushes}) {
        const auto buttons = column->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        // Qt's own extension button is skipped: it appears only when a tool bar overflows, so it
        // is rightly hidden when all the others fit.
        const bool all_shown = std::ranges::all_of(buttons, [](const QToolButton* button) {
            return button->objectName() == "qt_toolbar_ext_button" || button->isVisible();
        });
        EXPECT_TRUE(all_shown || window().height() == room) << column->windowTitle().toStdString();
    }
}

TEST_F(shell, cascade_and_tile_keep_the_windows_large_enough_to_work_in) {
    // New document windows open maximised, so each arrangement has to restore them before it can
    // place them.
    new_document();
    new_document();
    const QSize workspace = window().workspace().viewport()->size();
    for (const char* arrangement : {"window.cascade", "window.tile"}) {
        run_command(arrangement);
        settle();
        for (const viewframe* frame : window().frames()) {
            EXPECT_FALSE(frame->isMaximized()) << arrangement;
            EXPECT_GE(frame->width(), workspace.width() / 3) << arrangement;
        }
    }
}

// Clicks the key on the keyboard picture and chooses the action from the menu that opens.
void put_action_on_key(test::dialog_driver& dialog, quorin::key_code key, const QString& action) {
    QWidget& keyboard = dialog.control("Keyboard");
    const auto table = quorin::make_navigation_key_table();
    const auto found = std::ranges::find(table, key, &quorin::navigation_key::code);
    // A failed ASSERT leaves only this helper, not the test that called it, and needs a function
    // that returns void.
    ASSERT_NE(found, table.end());
    // Key rectangles are measured from the corner of the diagram, so that corner is added to get a
    // point in the widget.
    QTest::mouseClick(&keyboard, Qt::LeftButton, {}, quorin::keyboard_diagram_corner + found->rect.center());
    auto* menu = keyboard.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    for (QAction* item : menu->actions()) {
        // Triggering an action from code does not close its menu, hence the close after the loop.
        // An unknown action name triggers nothing and shows up in the caller's checks.
        if (item->text() == action) item->trigger();
    }
    menu->close();
}

TEST_F(shell, a_navigation_key_moves_to_the_key_that_is_clicked) {
    user.expect("Scene Navigation Keys", [](test::dialog_driver& dialog) {
        put_action_on_key(dialog, 'Z', "Move Up");  // Z moves back
        dialog.ok();
    });
    run_command("preferences.keyboard");
    EXPECT_EQ(preferences().navigation_keys.key_of(quorin::flight_action::move_up), 'Z');
    // An action holds its key alone: Z passes to moving up, and moving back is left with no key.
    EXPECT_EQ(preferences().navigation_keys.key_of(quorin::flight_action::move_back), quorin::keys::none);
}

// The file has the keys at once, and a tool key that became a navigation key is gone.
TEST_F(shell, keyboard_controls_write_the_file_and_drop_the_tool_keys_they_take) {
    // A reference into the live preferences, so it shows what the dialog does to them.
    tool_key_bindings& keys = preferences().tool_keys;
    keys = {};
    keys.add_binding({0, 'C'});
    keys.add_binding({14, 'Q'});
    const quorin::pathspec file = quorin::user_folder() / "prefs.dat";
    // With the file gone beforehand, its existence later tells whether the dialog wrote it. Cancel
    // must write nothing and keep both tool keys.
    file.remove();
    user.expect("Scene Navigation Keys", [](test::dialog_driver& dialog) {
        put_action_on_key(dialog, 'Q', "Move Up");
        dialog.cancel();
    });
    run_command("preferences.keyboard");
    EXPECT_FALSE(file.exists());
    EXPECT_THAT(keys.bindings(), ElementsAre(tool_key_binding{0, 'C'}, tool_key_binding{14, 'Q'}));

    user.expect("Scene Navigation Keys", [](test::dialog_driver& dialog) {
        put_action_on_key(dialog, 'Q', "Move Up");
        dialog.ok();
    });
    run_command("preferences.keyboard");
    EXPECT_THAT(user.texts(), ElementsAre("One or more tool shortcut keys were removed, because they used keys "
                                          "assigned to navigation functions."));
    // Wipes the settings in memory, so that the values checked below can only have come from the
    // file. Q is now the navigation key, and of the tool keys only C is left.
    preferences() = prefs{};
    quorin::diskfile log(folder.path("log"), "wb");
    load_prefs_file(log);
    EXPECT_EQ(preferences().navigation_keys.key_of(quorin::flight_action::move_up), 'Q');
    EXPECT_THAT(preferences().tool_keys.bindings(), ElementsAre(tool_key_binding{0, 'C'}));
}

// The test kit's tools, installed in the user's plugins folder before the program starts.
struct shell_with_plugin_tools : shell {
    void SetUp() override {
        // Has to come before the base SetUp, which starts the program. The returned path is kept
        // so that TearDown can delete the file.
        module = test::install_module("testkit.mtf");
        shell::SetUp();
    }
    void TearDown() override {
        unregister_plugins();
        std::filesystem::remove(module);  // the tests after this one start without it
    }

    std::string module;
};

// The settings of each tool take their own width; the plug-in buttons ahead of them do not move.
TEST_F(shell_with_plugin_tools, the_plugin_tool_buttons_stay_put_ahead_of_the_tool_settings) {
    new_document();
    const auto& bars = window().toolbars();
    ASSERT_NE(bars.plugin_tools, nullptr);
    // Collects the left edge under each tool. A set drops repeats, so a single entry at the end
    // means that the bar never moved.
    std::set<int> lefts;
    for (const char* tool : {"tool.camera", "tool.raise", "tool.box", "tool.text", "tool.select_rect"}) {
        run_command(tool);
        settle();
        EXPECT_EQ(window().toolBarArea(bars.plugin_tools), Qt::TopToolBarArea) << tool;
        // Together with the equal y below, this puts both bars in one row with the plug-in buttons
        // first and no overlap.
        EXPECT_LT(bars.plugin_tools->geometry().right(), bars.tool_settings->geometry().left()) << tool;
        EXPECT_EQ(bars.plugin_tools->y(), bars.tool_settings->y()) << tool;
        lefts.insert(bars.plugin_tools->x());
    }
    EXPECT_EQ(lefts.size(), 1u);
}

}  // namespace
}  // namespace mesaform
