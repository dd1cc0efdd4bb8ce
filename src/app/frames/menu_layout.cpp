/*
 * Describes the menu bar and the toolbars as lists of command ids, with "-" between groups and
 * submenu() for nesting. One set of menus serves the window without a document and a fuller one
 * serves it with a document; both get their Help menu and the end of their File menu from the same
 * helpers. app_window turns the lists into menus and toolbars, and asks for the menus again when
 * plug-ins are reloaded. Ids are plain strings, so a misspelt one still compiles.
 */
#include "app/frames/menu_layout.h"

#include "app/files/recent_files.h"
#include "app/frames/window_commands.h"
#include "app/help/help_commands.h"
#include "edits/whole/resample.h"
#include "foundation/app_identity.h"
#include "foundation/text/format_text.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_menus.h"
#include "tools/brush_commands.h"
#include "views/view_commands.h"

namespace mesaform {
namespace {

using quorin::menu_item;
using quorin::menu_items;
using quorin::submenu;

// The left side is taken by value, so the caller's list stays as it was and the copy is extended
// and returned. Both operators must stand ahead of the functions that use them.
menu_items operator+(menu_items items, const menu_items& more) {
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

// Each id becomes a menu item as it is inserted. Writing menu_items() + ids therefore turns a bare
// list of ids into a menu's contents.
menu_items operator+(menu_items items, const std::vector<std::string>& ids) {
    items.insert(items.end(), ids.begin(), ids.end());
    return items;
}

// clang-format off

menu_item file_menu(menu_items items) {
    // The caller's items come first and this common ending follows, so a change here shows both
    // with and without a document.
    items.insert(items.end(), {
        "-",
        submenu("Pre&ferences", {"preferences.general", "preferences.advanced",
                                  "preferences.default_scene_appearance", "preferences.default_map_appearance",
                                  "preferences.default_navigation_options", "-",
                                  "preferences.folders", "preferences.export_folders", "preferences.keyboard"}),
        "-",
    });
    // Every place in the recent list gets its item, taken or not. show_recent_files hides the
    // unused ones: with three paths, three items show and six are hidden. The menu need not be
    // built again when the list changes.
    items = items + recent_file_command_ids();
    items.insert(items.end(), {"-", "file.exit"});
    return submenu("&File", items);
}

menu_item help_menu() {
    return submenu("&Help", {
        "help.tip", "help.documentation", "help.quick_start", "help.troubleshooting",
        "-",
        submenu("D&iagnostics", {"help.startup_log", "help.log_commands", "edit.test_undo_buffer", "help.gdal_drivers",
                                 "view.test_opengl"}),
        "-",
        "help.about", "help.about_plugins",
        submenu(quorin::format_text("&Visit %s Web Pages", program_name().c_str()),
                menu_items() + add_web_link_commands(quorin::commands())),
    });
}

// Returned as a single item, so edit_menu can set it between two plain ids.
menu_item copy_other_menu() {
    return submenu("Copy &Other", {
        "edit.copy_text", "scene.copy_bitmap", "map.copy_image", "map.copy_display",
        submenu("Copy &Camera", {"view.copy_camera.renderman", "view.copy_camera.povray", "view.copy_camera.polyray",
                                 "view.copy_camera.vrml"}),
        "edit.copy_selection_mask", "edit.copy_projection",
    });
}

menu_item edit_menu() {
    return submenu("&Edit", {
        "edit.undo", "edit.redo", "edit.regress_to", "edit.clear_undo_buffer",
        "-",
        "edit.cut", "edit.copy", copy_other_menu(), "edit.paste", "edit.paste_raw", "edit.paste_positionally",
        "edit.empty_clipboard",
        "-",
        "edit.clear", "edit.crop", "edit.work_area",
        "-",
        "edit.elevation_limits", "edit.water_level", "edit.pad",
        submenu("Re&sample", menu_items() + resample_command_ids()),
    });
}

// The plug-in layout is passed in, not worked out here, so the menus of one set all draw on the
// same one.
menu_item view_menu(const plugin_menu_layout& plugin_items) {
    return submenu("&View", {
        "view.refresh", "view.set_render_area",
        "-",
        submenu("Ra&ytracer", {"scene.raytrace", "scene.colorize", "scene.colorizer_settings", "scene.raytrace_to_disk"}),
        submenu("Scanline Ren&dering", {"scene.render_scanline", "scene.relight_scanline"}),
        "scene.render_with_plugin",
        "-",
        "view.colormap", "view.scene_appearance", "scene.base_shape",
        submenu("Reference S&hapes", {"view.shapes.attach", "view.shapes.detach"}),
        "-",
        "view.texture", "view.water_texture", "view.lightsources", "view.light_to_camera",
        "-",
        "view.save", "view.save_as", "view.set_to", "view.revert",
        "-",
        submenu("&Map Pane", {"map.zoom_in", "map.zoom_out", "-", "map.render", "map.always_render", "-",
                              "map.appearance", "view.map.show_panel", "view.map.navigate", "-",
                              "map.export_bitmap"}),
        "-",
        "window.main_toolbar", "window.status_bar",
        "-",
        submenu("Pl&ug-ins", plugin_items.view),
    });
}

menu_item selection_menu(const plugin_menu_layout& plugin_items) {
    return submenu("&Selection", {
        "selection.all", "selection.none", "selection.invert",
        "-",
        "selection.area", "selection.elevations", "selection.visible", "selection.lit",
        "-",
        "selection.float",
        submenu("&Defloat", {"selection.defloat.replace", "selection.defloat.add", "selection.defloat.subtract",
                             "selection.defloat.union", "selection.defloat.intersect", "selection.defloat.difference",
                             "selection.defloat.average"}),
        "selection.floating_options", "selection.relative_defloat", "selection.step_and_repeat",
        "-",
        submenu("&Modify", {"selection.opacity", "selection.stroke", "selection.feather", "selection.blur",
                            "selection.equalize", "-", "selection.rectify", "selection.pad", "selection.shrink",
                            "selection.grow"}),
        "-",
        "selection.save", "selection.load",
        "-",
        submenu("Pl&ug-ins", plugin_items.selection),
    });
}

menu_item filter_menu(const plugin_menu_layout& plugin_items) {
    return submenu("F&ilter", menu_items{
        "filter.invert",
        submenu("F&lip", {"filter.flip_horizontal", "filter.flip_vertical"}),
        "filter.sharpen", "filter.unsharp_mask", "filter.terrace", "filter.smooth", "filter.smooth_more",
        submenu("&Blur", {"filter.gaussian_blur", "filter.motion_blur", "filter.zoom_blur", "filter.radial_blur"}),
        "filter.elevate", "filter.slide", "filter.interpolate", "filter.combine", "filter.clip", "filter.replace",
        "filter.resize",
        submenu("&Rotate", {"filter.rotate_clockwise", "filter.rotate_counterclockwise", "filter.rotate_180",
                            "filter.rotate"}),
        "filter.span",
    } + plugin_items.filter);
}

menu_item navigate_menu() {
    return submenu("&Navigate", {
        "navigate.move_to_ground", "navigate.stay_above_ground",
        submenu("Set &Viewpoint", {"navigate.set_viewpoint.1", "navigate.set_viewpoint.2", "navigate.set_viewpoint.3",
                                   "navigate.set_viewpoint.4"}),
        submenu("G&o to Viewpoint", {"navigate.go_to_viewpoint.1", "navigate.go_to_viewpoint.2",
                                     "navigate.go_to_viewpoint.3", "navigate.go_to_viewpoint.4"}),
        "-",
        "navigate.fit_scene", "navigate.return_to_scene", "navigate.go_to_marker", "map.navigate", "navigate.camera",
        "navigate.navigation_options",
        "-",
        "navigate.straighten_pitch", "navigate.straighten_roll", "navigate.straighten_both",
        "-",
        submenu("&Coordinate System", {"navigate.coordinate_system.raster", "navigate.coordinate_system.local",
                                       "navigate.coordinate_system.geographic"}),
        "navigate.ground_extents", "navigate.datum_projection", "navigate.elevation_mapping",
        "navigate.gridlines",
    });
}

menu_item tools_menu() {
    return submenu("T&ools", {
        "tools.toggle_zoom_pan", "tools.toggle_pan", "tools.previous_tool", "tools.next_tool",
        "-",
        "tools.previous_brush", "tools.next_brush", "tools.brush_continuously", "tools.affect_unbrushed_only",
        "tools.brush_settings",
        "-",
        "tools.run_macro",
        "-",
        "tools.reload_plugins", "tools.customize",
    });
}

menu_item window_menu() {
    return submenu("&Window", menu_items{
        "window.new", "window.cascade", "window.tile",
        "-",
        "window.switch_panes", "window.rotate_split", "window.show_scene_panel", "window.show_map_panel",
        submenu("&Resize Scene", resize_scene_menu()),
        "-",
        "window.properties",
        "-",
        submenu("Tool&bars", {"window.toolbars.main", "window.toolbars.editing", "window.toolbars.brushes",
                              "window.toolbars.tool_settings", "window.toolbars.status_panels", "-",
                              "window.toolbars.switch_sides"}),
        "-",
    } + window_list_command_ids());
}

}  // namespace

// Shown while no document window is active. It takes nothing from the plug-in layout, whose items
// appear only in the document menus.
menu_items start_menus() {
    return {
        file_menu({"file.new", "file.new_from_clipboard", "file.open", "-", "file.import", "file.convert"}),
        submenu("&View", {"window.main_toolbar", "window.status_bar"}),
        submenu("T&ools", {"tools.reload_plugins", "tools.customize"}),
        help_menu(),
    };
}

menu_items document_menus() {
    // Read once for all the menus below, and only as the plug-ins stand now. A later change
    // reaches the bar when rebuild_menus calls this again, which it does after adding the
    // plug-ins' commands.
    const plugin_menu_layout plugin_items = layout_plugin_menus(plugins());
    menu_items file_items{"file.new",    "file.new_from_clipboard",    "file.open", "file.close",  "-",
                          "file.save",   "file.save_as",               "file.revert", "-",        "file.import",
                          "file.export", "file.convert",               "-",         "file.file_info",
                          "file.open_containing_folder"};
    // The pictures of the panes, then the outputters and inputters of the plug-ins, when there are any.
    menu_items outputs{"scene.output_bitmap", "map.output_image", "file.output_texture"};
    // The "-" is added only when something follows it. Without outputters the submenu has three
    // entries; with two it has 3 + 1 + 2 = 6.
    if (!plugin_items.output.empty()) outputs.push_back("-");
    outputs.insert(outputs.end(), plugin_items.output.begin(), plugin_items.output.end());
    file_items.push_back(submenu("O&utput", outputs));
    // Left out altogether when no plug-in reads files, so no empty submenu appears. Otherwise it
    // comes after Output and before the ending that file_menu adds.
    if (!plugin_items.input.empty()) file_items.push_back(submenu("&Input", plugin_items.input));
    // The order here is the order in the bar. The access keys, F, E, V, S, I, N, O, W and H, are
    // all different; a new menu should keep them so.
    return {
        file_menu(file_items),
        edit_menu(), view_menu(plugin_items), selection_menu(plugin_items), filter_menu(plugin_items),
        navigate_menu(), tools_menu(), window_menu(), help_menu(),
    };
}

// Unlike the menus, the toolbar lists are read once, when app_window creates its bars, so nothing
// here can depend on plug-ins loaded later.
menu_items main_toolbar_items() {
    return {
        "file.new", "file.open", "file.save", "-", "edit.cut", "edit.copy", "edit.paste", "-", "edit.undo", "edit.redo",
        "-", "view.scene_appearance", "map.appearance",
        "-", "view.lightsources", "navigate.camera", "navigate.fit_scene", "map.navigate", "view.colormap",
        "view.texture", "view.water_texture", "edit.water_level", "window.properties",
    };
}

// This bar is a column at the window's side, so each button makes it taller. take_first_size
// enlarges the window to fit, but no further than the height the screen has available.
menu_items tools_toolbar_items() {
    return {
        "tool.camera", "tool.light", "-", "tool.zoom", "tool.pan", "-", "tool.sample", "-",
        "tool.select_rect", "tool.select_ellipse", "tool.select_lasso", "tool.select_polygon", "tool.magic_wand",
        "tool.texture_wand", "tool.select_brush", "tool.move_marquee", "-",
        "tool.text", "tool.line", "tool.box", "tool.ellipse", "-",
        "tool.ramp", "tool.water", "tool.marker", "tool.place_texture",
    };
}

menu_items brush_toolbar_items() {
    // The brush tools come first and the sizes after the "-", all in one column. A longer list of
    // sizes adds to the height that take_first_size has to find.
    return menu_items{
        "tool.dig", "tool.raise", "tool.tween", "tool.flatten", "tool.blur_sharpen", "tool.smudge", "tool.rubber_stamp",
        "tool.crater", "-",
    } + brush_size_command_ids();
}

// clang-format on

}  // namespace mesaform
