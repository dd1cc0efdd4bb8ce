/*
 * Fills one command table by calling the registration function of each group of commands in turn,
 * so that start-up needs a single call. The groups know nothing of each other here; this list
 * alone brings them together.
 */
#include "app/all_commands.h"

#include "app/external_tools/external_tools.h"
#include "app/files/file_commands.h"
#include "app/frames/window_commands.h"
#include "app/help/gdal_drivers.h"
#include "app/help/help_commands.h"
#include "app/help/log_commands.h"
#include "app/preferences/advanced_prefs_dialog.h"
#include "app/preferences/general_prefs_dialog.h"
#include "app/preferences/preference_commands.h"
#include "edits/edit_commands.h"
#include "formats/clipboard/clipboard_commands.h"
#include "formats/clipboard/copy_actions.h"
#include "formats/clipboard/cut_edits.h"
#include "formats/clipboard/paste_edits.h"
#include "formats/export/export_commands.h"
#include "formats/import/import_command.h"
#include "formats/output/pane_pictures.h"
#include "pluginhost/plugin_commands.h"
#include "render/raytracer/raytrace_commands.h"
#include "render/scanline/scanline_renderer.h"
#include "render/targets/render_command.h"
#include "tools/tool_commands.h"
#include "views/appearance/appearance_commands.h"
#include "views/map/map_commands.h"
#include "views/scene/camera_commands.h"
#include "views/view_commands.h"

namespace mesaform {

// Start-up calls this with the table from quorin::commands(), before it creates the main window.
// An exception from one group leaves the groups before it registered and those after it missing;
// it then ends the start as failed.
void add_all_commands(quorin::command_table& table) {
    add_view_commands(table);
    add_scanline_commands(table);
    add_map_commands(table);
    add_appearance_commands(table);
    add_camera_commands(table);
    add_raytrace_commands(table);
    add_render_with_plugin_commands(table);
    add_edit_commands(table);
    add_tool_commands(table);
    add_import_commands(table);
    add_export_commands(table);
    add_clipboard_commands(table);
    // These three take no table, unlike their neighbours: they add keywords for macros, and what
    // they add does not go through the parameter.
    add_copy_macro_keywords();
    add_cut_macro_keywords();
    add_paste_macro_keywords();
    add_pane_picture_commands(table);

    add_file_commands(table);
    add_preference_commands(table);
    add_general_prefs_commands(table);
    add_advanced_prefs_commands(table);
    add_external_tool_commands(table);
    add_window_commands(table);
    add_help_commands(table);
    add_log_commands(table);
    add_gdal_driver_commands(table);
    add_plugin_host_commands(table);
}

}  // namespace mesaform
