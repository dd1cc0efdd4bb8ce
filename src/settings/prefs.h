// Every preference of the program, and the values last confirmed in many dialogs.
//
// The records are plain data: code reads `preferences()` directly. A dialog edits a copy, assigns it back on OK and
// calls write_prefs_file (prefs_file.h).
#pragma once

#include <string_view>

#include "foundation/archive/archivable.h"
#include "settings/flight_options.h"
#include "settings/records/display_prefs.h"
#include "settings/records/file_prefs.h"
#include "settings/records/filter_settings.h"
#include "settings/records/memory_settings.h"
#include "settings/records/selection_dialog_settings.h"
#include "settings/records/tool_key_bindings.h"
#include "settings/records/tool_settings.h"
#include "settings/records/tools_menu.h"
#include "settings/rendering/captioner.h"
#include "settings/styles/view_aspects.h"
#include "ui/folder_prefs.h"
#include "ui/navigation_key_settings.h"

namespace mesaform {

struct prefs : quorin::archivable {
    bool warn_about_numlock = true;
    bool space_includes_camera_tool = false;  // the space bar may also switch to the Camera tool
    bool reticle_in_projected_units = false;  // its elevations are shown in no others
    bool cache_normals = true;
    float shadow_bias = 2;  // in pixels; nearer hits of the heightfield cast no shadow on it

    captioner captions;
    filter_settings filters;
    shape_tools_settings shape_tools;
    brush_tools_settings brush_tools;
    dig_raise_tools_settings dig_raise_tools;
    dsm_settings undo;
    zoom_tool_settings zoom_tool;
    memory_settings memory;
    selection_dialog_settings selection_dialogs;
    color_prefs colors;
    bitmap_prefs bitmaps;

    // What new documents and views start with
    view_aspects flight_style;
    view_aspects editing_style;
    view_aspects normal_style;
    view_aspects map_style;
    object_flight_properties flight;
    post_flight_prefs post_flight;

    quorin::navigation_key_settings navigation_keys;
    quorin::folder_prefs favorite_folders;
    map_navigation_prefs map_navigation;
    tools_menu external_tools;
    browser_settings browser;
    map_pane_defaults map_pane;
    hf_export_prefs hf_export;
    scene_export_prefs scene_export;
    view_prefs views;
    file_prefs files;
    conversion_prefs conversion;
    import_prefs hf_import;
    nav_prefs measures;
    ui_prefs ui;
    progress_prefs progress;
    tool_key_bindings tool_keys;

    // Drops the tool keys that the navigation keys now rule out. Returns whether there were any.
    bool remove_invalid_tool_keys();

    void archive(const quorin::archiver& ar) override;
};

// The program's one record. It holds the defaults until the preferences file is read.
prefs& preferences();

// A tool's key must be a letter that does not navigate.
bool tool_key_allowed(int key, const quorin::navigation_key_settings& navigation = preferences().navigation_keys);

inline constexpr std::string_view tool_key_refused_text =
    "The key character is outside the A-Z range or is already being used as a navigation key.";

}  // namespace mesaform
