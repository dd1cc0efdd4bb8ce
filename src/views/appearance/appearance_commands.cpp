/*
 * Registers five menu commands and defines the handlers of the two that edit defaults. Each of
 * these opens a dialog on the stored preferences, stops if it is not confirmed, and otherwise puts
 * the new styles into the preferences before it writes the prefs file.
 */
#include "views/appearance/appearance_commands.h"

#include <array>

#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "ui/commands/command_table.h"
#include "views/appearance/map_pane_view_aspects_dialog.h"
#include "views/appearance/rendition_styles_property_sheet.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

void on_default_map_appearance() {
    // The dialog edits its own copy, aspects, so cancelling leaves map_style as it was.
    map_pane_view_aspects_dialog dialog(preferences().map_style);
    if (!dialog.confirmed()) return;
    preferences().map_style = dialog.aspects;
    write_prefs_file();
}

void on_default_scene_appearance() {
    // This must stay a reference: the pointers below lead into the live preferences, and in a copy
    // the edits would be lost.
    prefs& defaults = preferences();
    const std::array<view_aspects*, 3> records = {&defaults.normal_style, &defaults.flight_style,
                                                  &defaults.editing_style};
    rendition_styles_property_sheet sheet("Default Scene Appearance");
    sheet.add_pages(records);
    if (!sheet.confirmed()) return;
    // Must come before the write, so that the file gets the confirmed values.
    sheet.apply_pages(records);
    write_prefs_file();
}

}  // namespace

void add_appearance_commands(quorin::command_table& table) {
    const char* scene_prompt = "View/change rendition styles for active scene";
    // Two ids, view.scene_appearance and scene.appearance, run the same function; only the first
    // has a shortcut.
    table.add({
        {"view.scene_appearance",
         "Scene Appearance...",
         "Shift+F",
         scene_prompt,
         edit_scene_appearance,
         {.icon = "scene_appearance", .tip = "Scene appearance"}},
        // The same in the scene pane's menu.
        {"scene.appearance", "&Appearance...", "", scene_prompt, edit_scene_appearance, {.icon = "scene_appearance"}},
        {"map.appearance",
         "&Appearance...",
         "",
         "View/change the appearance of the map pane",
         edit_map_appearance,
         {.icon = "map_appearance", .tip = "Map pane appearance"}},
        {"preferences.default_scene_appearance", "&Default Scene Appearance...", "",
         "View or change the default way scenes are drawn", on_default_scene_appearance},
        {"preferences.default_map_appearance", "&Default Map Appearance...", "",
         "View or change the default way map panes are drawn", on_default_map_appearance},
    });
}

}  // namespace mesaform
