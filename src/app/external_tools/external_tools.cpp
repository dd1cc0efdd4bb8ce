/*
 * Keeps the Tools menus in step with the list of programs in the preferences and starts the one
 * the user picks. Customizing edits a copy of that list, stores it, writes the preferences file
 * and then calls build_tools_menu, which drops the old entries and registers one command per
 * program. Choosing an entry hands that command's tool to run_external_tool. Ids with one shared
 * prefix tie menu items to commands.
 */
#include "app/external_tools/external_tools.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <string>

#include "app/external_tools/tools_menu_dialog.h"
#include "app/frames/app_window.h"
#include "document/doc.h"
#include "document/open_documents.h"
#include "formats/clipboard/clipboard_copy.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "platform/desktop/launcher.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "ui/commands/command_table.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

constexpr std::string_view entry_prefix = "tools.external_";
const QString separator_name = "tools.external_separator";

std::string entry_id(std::size_t index) {
    return std::string(entry_prefix) + std::to_string(index);
}

void on_customize_tools_menu(app_window& window) {
    tools_menu list = preferences().external_tools;
    tools_menu_dialog(list).run();
    // Reached only when run() returns normally; an exception from the dialog leaves the
    // preferences, their file and the menus untouched.
    preferences().external_tools = list;
    write_prefs_file();
    build_tools_menu(window);
}

}  // namespace

void add_external_tool_commands(quorin::command_table& table) {
    table.add({
        {"tools.customize", "&Customize...", "", "Choose the programs that the Tools menu starts",
         on_customize_tools_menu},
    });
}

void build_tools_menu(QMainWindow& window) {
    // Both menu bars keep their menus in the window's one bar.
    const auto menus = window.menuBar()->findChildren<QMenu*>("Tools", Qt::FindDirectChildrenOnly);
    for (QMenu* menu : menus) {
        for (QAction* item : menu->actions()) {
            // The separator's name begins with entry_prefix too, so it has to be tested first. It
            // was made by insertSeparator for this menu alone and is deleted, while the entries'
            // actions come from the command table and are only taken out.
            if (item->objectName() == separator_name) {
                delete item;
            } else if (item->objectName().startsWith(quorin::to_qt(entry_prefix))) {
                menu->removeAction(item);
            }
        }
    }
    quorin::command_table& table = quorin::commands();
    // Ids are numbered from 0 on each call, so the old ones go first: when three tools become two,
    // "tools.external_2" would otherwise stay registered.
    for (const std::string& id : table.ids()) {
        if (id.starts_with(entry_prefix)) table.remove(id);
    }

    const std::vector<tool_command>& tools = preferences().external_tools.commands();
    for (std::size_t n = 0; n < tools.size(); ++n) {
        const tool_command& tool = tools[n];
        // The command captures its own copy of the tool, so it does not refer into the
        // preferences' list, which customizing replaces.
        table.add({{entry_id(n), tool.name, "", quorin::format_text("Start %s", tool.exe.c_str()),
                    [tool] { run_external_tool(tool); }}});
    }
    for (QMenu* menu : menus) {
        QAction* first = menu->actions().value(0);
        // Inserting each action before the same `first` keeps the order of the list. In an empty
        // menu `first` is null, and Qt then appends.
        for (std::size_t n = 0; n < tools.size(); ++n) menu->insertAction(first, table.action(entry_id(n)));
        if (tools.empty()) continue;
        QAction* separator = menu->insertSeparator(first);
        separator->setObjectName(separator_name);
    }
}

void run_external_tool(const tool_command& tool) {
    if (tool.exe.empty())
        throw quorin::text_error(quorin::format_text("no program given for \"%s\"", tool.name.c_str()));
    // The program takes the selection from the clipboard, which this program serves while it runs.
    if (tool.copy) {
        const doc* document = get_active_document();
        if (document && document->selection.has_selection()) copy_hf_to_clipboard(*document);
    }
    std::string reason;
    if (!quorin::start_program(tool.exe.native(), tool.args, tool.dir.native(), reason)) {
        throw quorin::text_error(
            quorin::format_text("can't start program \"%s\": %s", tool.exe.c_str(), reason.c_str()));
    }
}

}  // namespace mesaform
