#include "views/commands/light_commands.h"

#include <string_view>

#include "document/doc.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/logging/command_log.h"
#include "images/dialogs/texdrape_dialog.h"
#include "images/io/image_dataset.h"
#include "images/textures/reprojection.h"
#include "settings/prefs.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "views/commands/lightsource_properties_dialog.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

// Writes each line of the texture's description to the command log, indented.
void log_texture(const quorin::texdrape& texture) {
    std::string description;
    texture.describe(description);
    auto& log = quorin::command_log();
    log.write_message("Texture properties changed:\n");
    std::string_view rest = description;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string line(rest.substr(0, end));
        if (!line.empty()) log.write_message("\t%s\n", line.c_str());
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end);
        while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n')) rest.remove_prefix(1);
    }
}

void load_chosen_image(view& shown, quorin::texdrape& texture, quorin::image_input_ref& chosen) {
    const quorin::heightfield_coordsys* target = shown.document().coordsys();
    {
        const auto header = quorin::read_image_header(chosen);
        if (texture.use_cs && target && !quorin::texdrape::coordsys_matches(header->coordsys(), *target)) {
            const status_busy_scope busy("Reprojecting bitmap...");
            quorin::reproject_image(chosen, *target, busy.reporter());
        }
    }
    const quorin::wait_cursor waiting;
    const status_busy_scope busy("Attaching texture...");
    texture.load(chosen, target, busy.reporter());
}

}  // namespace

void attach_texture(view& shown, quorin::texdrape& texture, std::string_view kind_name) {
    const bool had_image = texture.image() != nullptr;
    quorin::image_input_ref chosen;
    if (!quorin::edit_texdrape(texture, chosen, kind_name, preferences().bitmaps.format)) return;

    bool changed = false;
    const bool finished = quorin::run_guarded([&] {
        if (chosen.is_usable()) {
            load_chosen_image(shown, texture, chosen);
            changed = true;
        } else {
            texture.release_image();
            changed = had_image;
        }
        log_texture(texture);
    });
    if (!finished) changed = (texture.image() != nullptr) != had_image;
    if (!changed) return;
    texture.notify_changed();
    shown.redraw_panes();
    shown.mark_modified();
}

void edit_lightsources(view& shown) {
    scene_pane& scene = shown.scene();
    map_pane& map = shown.map();
    // What Cancel puts back after "Apply".
    const float old_tint = shown.light_tint;
    const quorin::FVector old_scene_light = scene.light_position();
    const quorin::FVector old_map_light = map.light_position();
    const quorin::_RGBcolor old_color = shown.light_color;
    const bool old_linked = shown.lights_linked;

    lightsource_properties_dialog dialog(&shown.document(), &shown);
    dialog.map.position = old_map_light;
    dialog.scene.position = old_scene_light;
    dialog.color = shown.light_color;
    dialog.brightness = shown.light_tint * 100;
    dialog.sync = shown.lights_linked;
    dialog.sync_enabled = scene.base_shape().kind() == quorin::uv_map_kind::flat;
    dialog.on_apply = [&](lightsource_properties_dialog& applied) {
        map.store_light_position(applied.map.position);
        scene.set_light_position(applied.sync ? applied.map.position : applied.scene.position);
        shown.light_color = applied.color;
        shown.light_tint = applied.brightness * 0.01f;
        shown.redraw_panes();
    };

    if (dialog.confirmed()) {
        shown.lights_linked = dialog.sync;
        shown.light_color = dialog.color;
        shown.light_tint = dialog.brightness * 0.01f;
        scene.set_light_position(dialog.map.position);
        map.store_light_position(dialog.map.position);
        if (!shown.lights_linked) scene.set_light_position(dialog.scene.position);
        shown.redraw_panes();
    } else if (dialog.applied) {
        shown.light_tint = old_tint;
        scene.set_light_position(old_scene_light);
        map.store_light_position(old_map_light);
        shown.light_color = old_color;
        shown.lights_linked = old_linked;
        shown.redraw_panes();
    }
}

void move_scene_light_to_camera(view& shown) {
    const quorin::FVector position = shown.camera.position;
    shown.scene().set_light_position(position);
    shown.light_moved(position, pane_kind::scene, true);
}

void add_light_commands(quorin::command_table& table) {
    table.add({
        {"view.texture",
         "&Texture...",
         "Ctrl+T",
         "Attach a texture to the heightfield from a bitmap image file",
         [](view& shown) { attach_texture(shown, shown.hf_vis.texture, "Heightfield"); },
         {.icon = "texture", .tip = "Texture"}},
        {"view.water_texture",
         "&Water Texture...",
         "Shift+Ctrl+T",
         "Attach a texture to the water from a bitmap image file",
         [](view& shown) { attach_texture(shown, shown.water_vis.texture, "Water"); },
         {.icon = "water_texture", .tip = "Water Texture"}},
        {"view.lightsources",
         "&Lightsources...",
         "",
         "Access the scene and map lightsource properties (position, etc.)",
         edit_lightsources,
         {.icon = "lightsources", .tip = "Lightsources"}},
        {"view.light_to_camera", "Move Scene L&ight to Camera", "Ctrl+L", "Move the scene light to where the camera is",
         move_scene_light_to_camera},
    });
}

}  // namespace mesaform
