/*
 * Puts two commands of the plug-in host into the command table and handles them: one opens the
 * dialog on the loaded plug-ins, the other reloads the modules after the user has agreed.
 */
#include "pluginhost/plugin_commands.h"

#include "foundation/errors/message_box.h"
#include "pluginhost/dialogs/about_plugins_dialog.h"
#include "pluginhost/plugin_manager.h"
#include "ui/commands/command_table.h"

namespace mesaform {

void on_reload_plugins() {
    const quorin::answer proceed = quorin::ask_question(
        "All current plug-in dialog settings will revert to their default values.\n\nProceed anyway?",
        quorin::question_kind::yes_no);
    if (proceed == quorin::answer::yes) reload_plugins();
}

void on_about_plugins() {
    about_plugins_dialog(plugins()).DoModal();
}

void add_plugin_host_commands(quorin::command_table& table) {
    // The first entry is enabled only while plugins() gives a manager that holds at least one
    // plug-in.
    table.add({
        {"help.about_plugins",
         "About &Plug-ins...",
         "",
         "Show what each loaded plug-in is, and who made it",
         on_about_plugins,
         {.enabled = [] { return plugins() && plugins()->size() > 0; }}},
        {"tools.reload_plugins", "Reload &Plug-ins", "", "Load the plug-in modules again, as at start-up",
         on_reload_plugins},
    });
}

}  // namespace mesaform
