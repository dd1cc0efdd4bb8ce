// The command table: routing, failures, logging and menus.
#include "ui/commands/command_table.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "platform/input/input_gate.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/commands/command_menus.h"
#include "ui/idle.h"

namespace {

using namespace quorin;

// A target for commands. Its members serve directly as handler and tick test, and its count of
// copies decides whether copying is enabled.
struct sheet {
    void toggle() { ruled = !ruled; }
    bool is_ruled() const { return ruled; }

    bool ruled = false;
    int copies = 0;
};

struct pane {
    int copies = 0;
};

void on_copy(sheet& target) {
    ++target.copies;
}

TEST(command_table, routes_to_the_nearest_target_that_exists) {
    command_table table;
    // The pointers start as null, which a provider returns to say that its target does not exist
    // at present.
    sheet document, *current_sheet = nullptr;
    pane map, *current_pane = nullptr;
    // The providers capture the pointers by reference and are asked again for each command, so
    // assigning a pointer below is enough to change the route.
    table.targets().provide<sheet>(route_level::document, [&] { return current_sheet; });
    table.targets().provide<pane>(route_level::pane, [&] { return current_pane; });
    // Two entries share one id. The first brings the label, key and help text; the second only
    // adds a handler for when there is a pane as well as a sheet.
    table.add({
        {"edit.copy", "&Copy", "Ctrl+C", "Copy it", on_copy, {.enabled = [](const sheet& s) { return s.copies < 1; }}},
        {.id = "edit.copy", .handler = [](pane& p, sheet&) { ++p.copies; }},
    });

    // With no target at all the command is disabled, which is a result and not an exception.
    EXPECT_EQ(table.execute("edit.copy"), command_result::disabled);
    current_sheet = &document;
    EXPECT_EQ(table.execute("edit.copy"), command_result::done);
    // One copy has been made, so the enabled test, which wants fewer than one, now refuses.
    EXPECT_EQ(table.execute("edit.copy"), command_result::disabled);
    current_pane = &map;
    // The pane is nearer, so its handler runs; the sheet's enabled test, which still refuses, has
    // no say in it.
    EXPECT_EQ(table.execute("edit.copy"), command_result::done);
    EXPECT_EQ(std::tie(document.copies, map.copies), std::tuple(1, 1));

    // Mistakes in the program throw: a second full entry for the same id, a key that cannot be
    // read, and below it an id that nobody added.
    EXPECT_THROW(table.add({{"edit.copy", "Again", "", "", on_copy}}), general_error);
    EXPECT_THROW(table.add({{"edit.odd", "Odd", "Ctrl+Nonsense", "", on_copy}}), general_error);
    EXPECT_THROW(table.execute("edit.absent"), general_error);
}

TEST(command_table, a_failure_is_reported_and_the_menu_path_logged) {
    test::dialog_user user;
    const test::scratch_folder folder;
    command_table table;
    int failures = 0;
    table.on_failure([&] { ++failures; });
    table.add({{"prefs.general", "&General...", "", "", [] { throw text_error("no luck"); }}});
    QMenuBar bar;
    // The unknown id is left out, and so are the separators that would then stand first and last.
    // Only the submenu remains in File.
    fill_menu_bar(bar, {submenu("&File", {"absent", "-", submenu("&Preferences", {"prefs.general"}), "-"})}, table);
    EXPECT_EQ(bar.findChild<QMenu*>("File")->actions().size(), 1);

    // Opened after the menus are built and closed before it is read, so the file holds exactly
    // what the trigger wrote.
    command_log().open(folder.path("log"), "wb");
    table.action("prefs.general")->trigger();
    command_log().close();
    // The exception stops inside the table: the user sees its text, the failure callback runs
    // once, and nothing is thrown out of the trigger.
    EXPECT_THAT(user.texts(), testing::ElementsAre("Error occurred: no luck"));
    EXPECT_EQ(failures, 1);
    // The path is logged without the ampersands, and also for a command that fails.
    EXPECT_EQ(folder.read("log"), "\nMenu cmd File, Preferences, General...\r\n");
}

TEST(command_table, a_toolbar_click_runs_the_command_but_is_not_logged) {
    const test::scratch_folder folder;
    command_table table;
    int saves = 0;
    table.add({{"file.save", "&Save", "", "", [&] { ++saves; }}});
    QMenuBar bar;
    fill_menu_bar(bar, {submenu("&File", {"file.save"})}, table);
    QToolBar tools;
    fill_toolbar(tools, {"file.save"}, table);
    // value(0) gives null for an empty list where an index would be out of range, so an empty
    // toolbar fails at the assertion below.
    auto* button = qobject_cast<QToolButton*>(tools.widgetForAction(tools.actions().value(0)));
    ASSERT_TRUE(button);
    // The button uses the table's own action, so its state cannot drift from the menu's.
    EXPECT_EQ(button->defaultAction(), table.action("file.save"));
    tools.show();

    command_log().open(folder.path("log"), "wb");
    QTest::mouseClick(button, Qt::LeftButton);
    // Three ways to the same action: the mouse, the button's click() and the action itself. All
    // three save, but only the last, which does not come through the button, is logged with its
    // menu path.
    button->click();
    table.action("file.save")->trigger();
    command_log().close();
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(folder.read("log"), "\nMenu cmd File, Save\r\n");
}

TEST(command_table, the_menu_loop_lasts_while_a_menu_is_open) {
    command_table table;
    table.add({{"file.save", "&Save", "", "", [] {}}});
    QMenuBar bar;
    fill_menu_bar(bar, {submenu("&File", {submenu("&Recent", {"file.save"})})}, table);
    auto* file = bar.findChild<QMenu*>("File");
    auto* recent = bar.findChild<QMenu*>("Recent");
    EXPECT_FALSE(menu_loop_active());

    // popup() returns at once, whereas exec() would block the test until the menu closed.
    file->popup({0, 0});
    EXPECT_TRUE(menu_loop_active());
    // The second menu opens before the first one hides. The loop must last until no menu is left,
    // so hiding one of two does not end it.
    recent->popup({50, 0});
    file->hide();
    EXPECT_TRUE(menu_loop_active());
    recent->hide();
    EXPECT_FALSE(menu_loop_active());

    QMenu plain;  // not one of ours
    plain.addAction("Other");
    plain.popup({0, 0});
    EXPECT_FALSE(menu_loop_active());
}

TEST(command_table, a_menu_may_hold_back_a_command_that_other_menus_offer) {
    command_table table;
    int pastes = 0;
    table.add({
        {"file.save", "&Save", "", "", [] {}},
        {"edit.copy", "&Copy", "Ctrl+C", "Copy it", [] {}},
        {"edit.paste", "&Paste", "", "", [&] { ++pastes; }},
    });
    QMenuBar bar;
    // Copy stands in this menu too, which is what makes disabling the shared action wrong for the
    // menu below.
    fill_menu_bar(bar, {submenu("&Edit", {"edit.copy", "edit.paste"})}, table);
    QMenu menu;
    fill_menu(menu, {"file.save", "-", enabled_if(false, "edit.copy"), enabled_if(true, "edit.paste")}, table);

    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1]->isSeparator());
    const QAction& held_back = *items[2];
    // An action has one enabled state for all the menus it is in, so the held-back item has to be
    // an action of its own.
    EXPECT_NE(&held_back, table.action("edit.copy"));
    EXPECT_FALSE(held_back.isEnabled());
    // A menu draws what follows the tab in its shortcut column, so the key is shown without being
    // bound a second time.
    EXPECT_EQ(held_back.text().toStdString(), "&Copy\tCtrl+C");
    EXPECT_EQ(held_back.statusTip().toStdString(), "Copy it");
    EXPECT_TRUE(table.action("edit.copy")->isEnabled()) << "the Edit menu still offers it";

    // When the condition holds, the item is the table's action itself, and triggering it runs the
    // command.
    EXPECT_EQ(items[3], table.action("edit.paste"));
    items[3]->trigger();
    EXPECT_EQ(pastes, 1);
}

TEST(command_table, a_toolbar_parts_its_groups_with_a_line_and_no_blank_button) {
    command_table table;
    table.add({{"file.save", "&Save", "", "", [] {}}, {"edit.copy", "&Copy", "", "", [] {}}});
    QToolBar bar;
    fill_toolbar(bar, {"file.save", "-", "edit.copy"}, table);
    const QList<QAction*> items = bar.actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isSeparator());
    // The separator's widget must not be a tool button, or it would show as a blank one.
    EXPECT_EQ(qobject_cast<QToolButton*>(bar.widgetForAction(items[1])), nullptr);
}

TEST(command_table, keys_run_commands_and_idle_passes_keep_actions_current) {
    // Counts only idle passes: the comparison adds 1 for that event and 0 for any other.
    struct counter : listener {
        void on_notify(int code, void*) override { passes += code == event_code(idle_event::pass); }
        int passes = 0;
    } idle;
    idle_notifier().add_listener(&idle);
    const auto text = [](const sheet& s) { return s.ruled ? "Hide Rules" : "Show Rules"; };
    // Uses the program's own table, which fill_menu_bar takes when none is given. The two
    // shortcuts are parted by a semicolon, and the second is the one pressed below. The text
    // function replaces the plain label according to the sheet's state.
    commands().add(
        {{"view.rules", "Rules", "F7; Ctrl+R", "", &sheet::toggle, {.checked = &sheet::is_ruled, .text = text}}});
    QMainWindow window;
    fill_menu_bar(*window.menuBar(), {submenu("&View", {"view.rules"})});
    const QAction* action = commands().action("view.rules");
    // No sheet is on offer yet, so the action starts out disabled.
    EXPECT_FALSE(action->isEnabled());

    sheet document;
    // Offers the sheet as a target for as long as this object lives.
    const target_scope current(commands().targets(), document);
    window.show();
    // Qt delivers shortcuts only in the active window, so the key has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Nothing here updates the action directly; an idle pass must notice the new target.
    ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }));
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(document.ruled && action->isChecked());
    EXPECT_EQ(action->text(), "Hide Rules");

    // Lets the passes caused by the key die down first, or the count at rest would be taken too
    // early.
    QTest::qWait(100);
    const int at_rest = idle.passes;
    QTest::qWait(50);
    {
        // While this scope lives, a requested pass must be held back even though events are
        // pumped. The request is not lost: the pass comes once the scope has ended.
        const input_gate_scope long_work;
        request_idle_pass();
        pump_events();
        EXPECT_EQ(idle.passes, at_rest);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.passes > at_rest; }));
    // The listener is a local object, so it must be taken off the shared notifier before the test
    // returns.
    idle_notifier().remove_listener(&idle);
}

}  // namespace
