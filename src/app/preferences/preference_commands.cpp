/*
 * Runs small preference dialogs from the command table and saves the preferences file after each.
 * The folder and keyboard dialogs edit the live preferences in place, while the navigation options
 * are edited in copies. No handler tests a result of run(), so whatever stands in the preferences
 * once run() has returned is what gets written.
 */
#include "app/preferences/preference_commands.h"

#include "foundation/errors/message_box.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/folder_prefs_dialog.h"
#include "ui/dialogs/navigation_keys_dialog.h"
#include "ui/forms/path_fields.h"
#include "views/commands/flight_options_dialog.h"

namespace mesaform {
namespace {

class export_folders_dialog : public quorin::CRuggedDialog {
public:
    explicit export_folders_dialog(scene_export_prefs& folders)
        : CRuggedDialog("Export Folders", "preferences/export_folders.htm") {
        set_icon("folder");
        // Shared by the four fields, so any of the folders may be left empty.
        const quorin::path_options options{.allow_empty = true, .browse_folder = true, .browse_text = "Browse..."};
        add_path(form(), "&POV-Ray:", folders.povray_folder, options);
        add_path(form(), "&RenderMan:", folders.rib_folder, options);
        add_path(form(), "&VRML:", folders.vrml_folder, options);
        add_path(form(), "Pol&yray:", folders.polyray_folder, options);
    }
};

void on_folders() {
    quorin::folder_prefs_dialog(preferences().favorite_folders).run();
    write_prefs_file();
}

void on_export_folders() {
    export_folders_dialog(preferences().scene_export).run();
    write_prefs_file();
}

void on_default_navigation_options() {
    prefs& defaults = preferences();
    // Both parts are edited as copies and assigned after run() returns, so a dialog left by an
    // exception does not touch the defaults.
    object_flight_properties flight = defaults.flight;
    post_flight_prefs after = defaults.post_flight;
    flight_options_dialog(flight, after, flight_options_scope::defaults).run();
    defaults.flight = flight;
    defaults.post_flight = after;
    write_prefs_file();
}

// A tool key that is now a navigation key gives way to it.
void on_keyboard_controls() {
    quorin::navigation_keys_dialog(preferences().navigation_keys).run();
    // Has to come after the dialog, which may change the navigation keys, and before the write, so
    // that the file does not keep a tool key that has just been taken. If a tool had W and W now
    // moves the camera, the tool's binding goes.
    const bool removed = preferences().remove_invalid_tool_keys();
    write_prefs_file();
    if (!removed) return;
    quorin::message_box(
        "One or more tool shortcut keys were removed, because they used keys assigned to navigation functions.",
        quorin::message_kind::warning);
}

}  // namespace

void add_preference_commands(quorin::command_table& table) {
    table.add({
        {"preferences.folders", "&Folders...", "", "Choose the favorite folders of the file dialogs", on_folders},
        {"preferences.export_folders", "&Export Folders...", "", "Choose the folders for exported scenes",
         on_export_folders},
        {"preferences.default_navigation_options", "&Default Navigation Options...", "",
         "View/change the navigation speed and post-navigation settings that new documents take",
         on_default_navigation_options},
        {"preferences.keyboard", "&Keyboard Controls...", "", "Choose the keys that move the camera",
         on_keyboard_controls},
    });
}

}  // namespace mesaform
