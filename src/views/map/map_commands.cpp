/*
 * Fills the command table with what can be done to a map pane, and builds the menu that opens over
 * the map. The two are tied together by id strings alone: the menu names its commands by id, some
 * of them not in this table, so an id changed in one place must be changed in the other. The
 * handlers take the map pane as their target and keep no state of their own; zooming, shading and
 * painting are left to the pane.
 */
#include "views/map/map_commands.h"

#include "document/doc.h"
#include "platform/desktop/clipboard.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"
#include "views/shading/hf_shading_context.h"

namespace mesaform {
namespace {

// map.pointer() is empty when the pointer is not over the pane, as may happen when a shortcut is
// pressed. The zoom then holds the pane's centre still.
quorin::int_point zoom_centre(const map_pane& map) {
    return map.pointer().value_or(map.pane_centre());
}

// The false leaves the step size to the preference. The wheel passes its Shift state there, to get
// the other size.
void on_zoom_in(map_pane& map) {
    map.zoom_in(zoom_centre(map), false);
}

void on_zoom_out(map_pane& map) {
    map.zoom_out(zoom_centre(map), false);
}

void on_always_render(map_pane& map) {
    map.set_always_render(!map.always_render());
}

// A pixel for each heixel of the selection's bounds, which are the whole heightfield when nothing is selected.
void on_copy_map_image(map_pane& map) {
    const quorin::wait_cursor hourglass;
    const quorin::int_rect heixels = map.document().work_area();
    quorin::dib picture(heixels.width(), heixels.height());

    hf_shading_context shading(map.owner());
    // The settings go in before begin(), the order that color_map keeps too, so the picture has
    // the pane's lighting, water and mask.
    map.get_draw_settings(shading);
    shading.begin();
    shading.shade_bgr(picture, heixels, 1);
    quorin::copy_to_clipboard(picture);
}

void on_copy_pane_display(map_pane& map) {
    // Painting first colours whatever is still dirty in the map bitmap. Overlays are drawn only
    // into the composite, so this bitmap has none.
    map.paint();
    quorin::copy_to_clipboard(map.map_bitmap());
}

// Gives one plain item or a submenu of seven, by whether the selection floats. The caller asks
// only when there is a selection.
quorin::menu_item floating_item(const hf_selection& selection) {
    using quorin::shown_as;
    if (!selection.is_floating()) return shown_as("Float", "selection.float");
    return quorin::submenu(
        "Defloat",
        {shown_as("Replace", "selection.defloat.replace"), shown_as("Add", "selection.defloat.add"),
         shown_as("Subtract", "selection.defloat.subtract"), shown_as("Union", "selection.defloat.union"),
         shown_as("Intersect", "selection.defloat.intersect"), shown_as("Difference", "selection.defloat.difference"),
         shown_as("Average", "selection.defloat.average")});
}

}  // namespace

void add_map_commands(quorin::command_table& table) {
    add_gridline_commands(table);
    table.add({
        {"map.zoom_in",
         "Zoom Map In",
         "Alt+Num++",
         "Magnify the map",
         on_zoom_in,
         {.enabled = [](map_pane& map) { return map.zoom().can_zoom_in(); }}},
        {"map.zoom_out",
         "Zoom Map Out",
         "Alt+Num+-",
         "Show more of the map",
         on_zoom_out,
         {.enabled = [](map_pane& map) { return map.zoom().can_zoom_out(); }}},
        {"map.render", "&Render", "F10", "Draw the map smoothly, pixel by pixel", &map_pane::render_map},
        {"map.always_render",
         "Always Render",
         "",
         "Always draw the map smoothly, pixel by pixel",
         on_always_render,
         {.checked = &map_pane::always_render}},
        {"map.copy_image",
         "Copy Map Image",
         "",
         "Copy a picture of the selected area, with a pixel for each heixel",
         on_copy_map_image,
         {.enabled = [](map_pane& map) { return !map.document().selection.is_floating(); }}},
        {"map.copy_display", "Copy Pane Display", "", "Copy the map as the pane shows it, without overlays",
         on_copy_pane_display},
    });
}

// Reads the document's state as it is now, so the menu has to be built anew for each showing, as
// show_context_menu does.
quorin::menu_items map_context_menu(const doc& document) {
    quorin::menu_items items;
    const auto add = [&items](const quorin::menu_items& more) { items.insert(items.end(), more.begin(), more.end()); };
    // Over the map, the copies are offered only while something is selected. The menu names most commands more
    // plainly than the menu bar does, and gives letters to few.
    const bool selected = document.selection.has_selection();
    const auto copying = [selected](const char* text, const char* id) {
        return quorin::enabled_if(selected, quorin::shown_as(text, id));
    };
    using quorin::shown_as;

    add({copying("Cut", "edit.cut"), copying("Copy", "edit.copy"), shown_as("Paste", "edit.paste"), "-", "map.render",
         "map.always_render", "-"});
    add({"map.appearance", shown_as("Show Panel", "view.map.show_panel"), shown_as("&Navigate...", "map.navigate")});
    if (!document.markers.empty()) add({shown_as("Go to Marker...", "navigate.go_to_marker")});
    // Brings its own separator, as the group above ends without one. With nothing selected, the
    // options below simply join that group.
    if (selected) add({"-", floating_item(document.selection)});
    add({shown_as("Selection Floating Options...", "selection.floating_options"),
         shown_as("Use Relative Defloating", "selection.relative_defloat"), "-"});
    add({shown_as("Affect Unbrushed Areas Only", "tools.affect_unbrushed_only"), "view.set_render_area", "-",
         shown_as("Colormap...", "view.colormap"), shown_as("Elevation Limits...", "edit.elevation_limits"), "-"});
    add({copying("Copy Map Image", "map.copy_image"), copying("Copy Pane Display", "map.copy_display"),
         shown_as("&Output Map Image...", "map.output_image")});
    return items;
}

}  // namespace mesaform
