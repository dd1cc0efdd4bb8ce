#include "views/map/map_commands.h"

#include "document/doc.h"
#include "platform/desktop/clipboard.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"
#include "views/shading/hf_shading_context.h"

namespace mesaform {
namespace {

quorin::int_point zoom_centre(const map_pane& map) {
    return map.pointer().value_or(map.pane_centre());
}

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
    map.get_draw_settings(shading);
    shading.begin();
    shading.shade_bgr(picture, heixels, 1);
    quorin::copy_to_clipboard(picture);
}

void on_copy_pane_display(map_pane& map) {
    map.paint();
    quorin::copy_to_clipboard(map.map_bitmap());
}

quorin::menu_item floating_item(const hf_selection& selection) {
    if (!selection.is_floating()) return "selection.float";
    return quorin::submenu(
        "Defloat",
        {"selection.defloat.replace", "selection.defloat.add", "selection.defloat.subtract", "selection.defloat.union",
         "selection.defloat.intersect", "selection.defloat.difference", "selection.defloat.average"});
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

quorin::menu_items map_context_menu(const doc& document) {
    quorin::menu_items items;
    const auto add = [&items](const quorin::menu_items& more) { items.insert(items.end(), more.begin(), more.end()); };
    // Over the map, the copies are offered only while something is selected.
    const bool selected = document.selection.has_selection();
    const auto copying = [selected](const char* id) { return quorin::enabled_if(selected, id); };

    add({copying("edit.cut"), copying("edit.copy"), "edit.paste", "-", "map.render", "map.always_render", "-"});
    add({"map.appearance", "view.map.show_panel", "map.navigate"});
    if (!document.markers.empty()) add({"navigate.go_to_marker"});
    if (selected) add({"-", floating_item(document.selection)});
    add({"selection.floating_options", "selection.relative_defloat", "-"});
    add({"tools.affect_unbrushed_only", "view.set_render_area", "-", "view.colormap", "edit.elevation_limits", "-"});
    add({copying("map.copy_image"), copying("map.copy_display"), "map.output_image"});
    return items;
}

}  // namespace mesaform
