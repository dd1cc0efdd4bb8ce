/*
 * Shows the given lines in a read-only field of a modal dialog; nothing here frees the blocks.
 */
#include "pluginhost/dialogs/plugin_cleanup_dialog.h"

namespace mesaform {

plugin_cleanup_dialog::plugin_cleanup_dialog(std::string& lines)
    : CRuggedDialog("Plug-in Resource Usage Error", "dialogs/plugin_cleanup.htm") {
    set_icon("warning_small");
    set_resizable();
    form().add_note("The following memory allocations were not freed:");
    form().add_text("", lines, {.lines = 8, .read_only = true, .log_name = "m_text"}).named("Blocks");
    form().add_note(
        "These blocks will be freed, but this message will reappear until the plug-in is deinstalled or upgraded.");
    remove_cancel_button();
}

void show_plugin_cleanup(std::string lines) {
    // The dialog takes the text by reference, so this call's own copy has to last until DoModal()
    // returns.
    plugin_cleanup_dialog(lines).DoModal();
}

}  // namespace mesaform
