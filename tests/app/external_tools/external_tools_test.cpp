// The external tools: their dialog, their menu entries and the programs they start.
#include <gmock/gmock.h>

#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>

#include "app/external_tools/external_tools.h"
#include "document/doc.h"
#include "formats/clipboard/clipboard_commands.h"
#include "formats/clipboard/clipboard_copy.h"
#include "foundation/files/diskfile.h"
#include "foundation/logging/command_log.h"
#include "platform/desktop/clipboard.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "support/running_app.h"

namespace mesaform {
namespace {

using test::dialog_driver;
using test::run_command;
using testing::ElementsAre;

// Drives the external tools through a running program and checks what follows in the menus, the
// preferences, the clipboard, the started processes and the messages. The entries live in
// preferences().external_tools, and both ways of changing them meet there: customize() works the
// dialog, while other tests fill the list directly and must then call build_tools_menu() before
// they run a command. An entry's command is named by its position, so the first is
// tools.external_0. Started programs run on their own, so a test waits for a file that the program
// leaves behind.
struct external_tools : test::running_app {
    // The texts at the top of each Tools menu, both bars', up to its first item of the program's own.
    std::vector<std::vector<std::string>> tools_menus() {
        std::vector<std::vector<std::string>> all;
        for (const QMenu* menu : window().menuBar()->findChildren<QMenu*>("Tools", Qt::FindDirectChildrenOnly)) {
            std::vector<std::string>& texts = all.emplace_back();
            for (const QAction* item : menu->actions()) {
                // A separator does not end the walk, so two entries read as both names and then
                // "-", while a menu that starts with an item of the program's own gives an empty
                // list.
                if (!item->isSeparator() && !item->objectName().startsWith("tools.external_")) break;
                texts.push_back(item->isSeparator() ? "-" : item->text().toStdString());
            }
        }
        return all;
    }

    // The steps are registered before the command runs, because the dialog is answered while it is
    // open. They have to leave it closed.
    void customize(std::function<void(dialog_driver&)> steps) {
        user.expect("Customize Tools Menu", std::move(steps));
        run_command("tools.customize");
    }
};

TEST_F(external_tools, both_menu_bars_list_the_confirmed_entries_once) {
    quorin::command_log().open(folder.path("commands.log"), "wb");
    customize([](dialog_driver& dialog) {
        EXPECT_FALSE(dialog.enabled("Command"));
        dialog.press("Add").press("Add");
        EXPECT_EQ(dialog.text("Command"), "Untitled");
        // The second entry is the chosen one here. The spaces around both texts are dropped, as
        // the list and the stored program path show below.
        dialog.set("Command", "  &Viewer  ").set("Program", " /usr/bin/viewer ");
        dialog.press("Move Up");
        EXPECT_THAT(dialog.entries("Entries"), ElementsAre("&Viewer", "Untitled"));
        // The moved entry stays chosen and is now the first of two, so it can only go down.
        EXPECT_FALSE(dialog.enabled("Move Up"));
        EXPECT_TRUE(dialog.enabled("Move Down"));
        dialog.ok();
    });
    // Closed before it is read, so that the file holds everything that was logged.
    quorin::command_log().close();
    EXPECT_THAT(folder.read("commands.log"), testing::EndsWith("\ntools_menu_dialog closing:\r\n"));
    const std::vector<std::string> expected{"&Viewer", "Untitled", "-"};
    EXPECT_THAT(tools_menus(), ElementsAre(expected, expected));
    EXPECT_EQ(preferences().external_tools.get(0).exe.str(), "/usr/bin/viewer");

    // The cancelled Add must leave no third entry, and confirming again after a document is opened
    // must replace the menu entries rather than add them a second time.
    customize([](dialog_driver& dialog) { dialog.press("Add").cancel(); });
    new_document();
    customize([](dialog_driver& dialog) { dialog.ok(); });
    EXPECT_THAT(tools_menus(), ElementsAre(expected, expected));

    // Empties only the list in memory. The two entries that come back are read from the
    // preferences file, so confirming the dialog must have written them there.
    preferences().external_tools.clear();
    quorin::diskfile log(folder.path("startup.log"), "wb");
    load_prefs_file(log);
    EXPECT_EQ(preferences().external_tools.size(), 2u);
    EXPECT_EQ(preferences().external_tools.get(0).name, "&Viewer");
}

TEST_F(external_tools, deleting_the_last_entry_empties_and_disables_the_fields) {
    customize([](dialog_driver& dialog) {
        dialog.press("Add").set("Arguments", "-v").set("Copy heightfield selection to clipboard", true);
        // The new entry is the one chosen, so Delete removes it and leaves the one with "-v".
        dialog.press("Add").press("Delete");
        EXPECT_EQ(dialog.text("Arguments"), "-v");  // the first entry is chosen again
        EXPECT_TRUE(dialog.checked("Copy heightfield selection to clipboard"));
        dialog.press("Delete");
        EXPECT_EQ(dialog.text("Arguments"), "");
        EXPECT_FALSE(dialog.checked("Copy heightfield selection to clipboard"));
        for (const char* name : {"Command", "Program", "Arguments", "Initial folder", "Browse", "Delete", "Move Up",
                                 "Move Down", "Copy heightfield selection to clipboard"}) {
            EXPECT_FALSE(dialog.enabled(name)) << name;
        }
        dialog.ok();
    });
    // With no entries the separator goes too.
    EXPECT_THAT(tools_menus(), ElementsAre(std::vector<std::string>{}, std::vector<std::string>{}));
}

TEST_F(external_tools, the_fields_take_no_more_than_the_preferences_keep) {
    customize([](dialog_driver& dialog) {
        dialog.press("Add");
        for (const char* name : {"Command", "Program", "Arguments", "Initial folder"}) {
            // Longer than either limit: the name is cut to 64 characters and the other three to
            // 260, and the dialog still accepts them.
            dialog.set(name, std::string(300, 'x'));
        }
        dialog.ok();
    });
    ASSERT_EQ(preferences().external_tools.size(), 1u) << testing::PrintToString(user.texts());
    const tool_command& tool = preferences().external_tools.get(0);
    EXPECT_EQ(tool.name.size(), 64u);
    EXPECT_EQ(tool.exe.str().size(), 260u);
    EXPECT_EQ(tool.args.size(), 260u);
    EXPECT_EQ(tool.dir.str().size(), 260u);
}

TEST_F(external_tools, a_name_confirmed_with_enter_is_kept) {
    customize([](dialog_driver& dialog) {
        dialog.press("Add").set("Command", "Viewer");
        // Return is pressed in the field itself, so the text must reach the entry although the
        // focus never left the field.
        QTest::keyClick(&dialog.control("Command"), Qt::Key_Return);
        EXPECT_FALSE(dialog.is_open());
    });
    EXPECT_EQ(preferences().external_tools.get(0).name, "Viewer");
}

TEST_F(external_tools, an_entry_starts_its_program_with_its_arguments_as_they_stand) {
    const std::string script = folder.path("tool.sh");
    // Writes its working folder and then each argument in brackets, one to a line, to a file named
    // after the script itself.
    std::ofstream(script) << "#!/bin/sh\npwd > \"$0.out\"\nfor a in \"$@\"; do echo \"[$a]\" >> \"$0.out\"; done\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::filesystem::create_directory(folder.path("work"));

    tool_command tool;
    tool.name = "Script";
    tool.exe = script;
    // Only the double quotes have a meaning: they make one argument of two words. A shell would
    // expand the rest and run touch, which would create work/x.
    tool.args = R"("two words" $HOME ;touch x `id` *)";
    tool.dir = folder.path("work");
    preferences().external_tools.append(tool);
    build_tools_menu(window());
    run_command("tools.external_0");

    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(script + ".out"); }));
    // The file exists from the script's first line on, so the loop that appends the arguments gets
    // time to finish.
    QTest::qWait(200);
    EXPECT_EQ(folder.read("tool.sh.out"), folder.path("work") + "\n[two words]\n[$HOME]\n[;touch]\n[x]\n[`id`]\n[*]\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path("work/x")));

    // A relative path with a slash lies in the initial folder.
    std::filesystem::create_directory(folder.path("work/bin"));
    std::filesystem::copy_file(script, folder.path("work/bin/tool.sh"));
    tool.exe = "bin/tool.sh";
    // Replaces the entry in place, so its command is still tools.external_0.
    preferences().external_tools.assign(0, tool);
    build_tools_menu(window());
    run_command("tools.external_0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(folder.path("work/bin/tool.sh.out")); }));
    EXPECT_THAT(user.texts(), testing::IsEmpty());
}

TEST_F(external_tools, the_copy_flag_puts_the_selection_on_the_clipboard_first) {
    const std::string marker = folder.path("started");
    tool_command tool;
    tool.name = "Reader";
    tool.exe = "/usr/bin/touch";
    tool.args = "\"" + marker + "\"";
    tool.copy = true;
    preferences().external_tools.append(tool);
    build_tools_menu(window());

    // Without a selection there is nothing to copy, and the program starts all the same.
    quorin::clipboard().empty();
    doc& document = new_document();
    run_command("tools.external_0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker); }));
    EXPECT_FALSE(quorin::clipboard().has_format(elevation_clipboard_format()));

    // Both edges belong to the shape: columns 2 to 5 and rows 3 to 7 make the 4 by 5 posts
    // expected below.
    document.selection.select_shape({2, 3, 5, 7});
    document.selection.update_selection();
    run_command("tools.external_0");
    // The marker is left from the first run and cannot be waited for again. The clipboard is
    // checked as soon as the command returns, so the copy has to be done by then.
    EXPECT_TRUE(quorin::clipboard().has_format(elevation_clipboard_format()));
    doc_state copied;
    read_clipboard_into(copied);
    EXPECT_EQ(copied.hf.size(), (quorin::int_size{4, 5}));
    EXPECT_THAT(user.texts(), testing::IsEmpty());
}

TEST_F(external_tools, a_program_that_cannot_start_is_reported_with_the_reason) {
    // Created without permission to execute, which makes it fail differently from a missing file.
    std::ofstream(folder.path("plain.txt")) << "#!/bin/sh\n";
    std::filesystem::create_directory(folder.path("work"));
    // The first two cases fail on the program, the next two on the initial folder of a program
    // that exists, and the last two on a bare name and on a path relative to the folder.
    const struct {
        std::string exe, dir, reason;
    } cases[] = {
        {folder.path("absent"), "", "No such file or directory"},
        {folder.path("plain.txt"), "", "Permission denied"},
        {"/bin/true", folder.path("gone"), "No such file or directory"},
        {"/bin/true", folder.path("plain.txt"), "Not a directory"},
        {"no-such-program-anywhere", "", "No such file or directory"},
        {"absent/tool", folder.path("work"), "No such file or directory"},
    };
    std::vector<std::string> expected;
    for (const auto& [exe, dir, reason] : cases) {
        tool_command tool;
        tool.name = "Tool";
        tool.exe = exe;
        tool.dir = dir;
        // Leaves one entry at a time, so that each case runs as tools.external_0.
        preferences().external_tools.clear();
        preferences().external_tools.append(tool);
        build_tools_menu(window());
        run_command("tools.external_0");
        // The message names the program even where the folder is at fault: the third case quotes
        // "/bin/true" with "No such file or directory".
        expected.push_back("Error occurred: can't start program \"" + exe + "\": " + reason);
    }
    // The messages gather over the whole loop, so this also proves that each case gave exactly
    // one, in order.
    EXPECT_EQ(user.texts(), expected);
}

}  // namespace
}  // namespace mesaform
