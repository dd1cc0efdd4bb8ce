/*
 * Attaches textures to the heightfield and the water, edits and moves the lights, and writes the
 * heightfield's texture out with a georeference. The commands work on the view's own state: its
 * two textures, its light settings and its panes. A texture passes from the dialog through an
 * optional reprojection to the load, and the view is redrawn and marked modified only if the image
 * changed. For output, the image either keeps its own georeference or is given one cut from the
 * document's, and the menu's enabling test decides beforehand whether one of these is possible.
 */
#include "views/commands/light_commands.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "document/doc.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/logging/command_log.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/bitmap.h"
#include "images/bitmaps/image_provider.h"
#include "images/dialogs/image_choosers.h"
#include "images/dialogs/texdrape_dialog.h"
#include "images/io/image_dataset.h"
#include "images/io/whole_bitmap_io.h"
#include "images/textures/reprojection.h"
#include "settings/prefs.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/ui_text.h"
#include "views/commands/lightsource_properties_dialog.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

// Writes each line of the texture's description to the command log, indented.
void log_texture(const quorin::texdrape& texture) {
    // Each pass takes the first line off the description, and the loop ends when no line is left.
    std::string description;
    texture.describe(description);
    auto& log = quorin::command_log();
    log.write_message("Texture properties changed:\n");
    while (const std::optional<std::string> line = quorin::split_first_line(description)) {
        log.write_message("\t%s\n", line->c_str());
    }
}

// The header is read first, because its georeference decides whether the image must be reprojected
// before loading. Reprojection needs all three: a texture placed by coordinates, a document with a
// coordinate system, and an image that does not fit it. Without a document system, target is null
// and the image is loaded as it is.
void load_chosen_image(view& shown, quorin::texdrape& texture, quorin::image_input_ref& chosen) {
    const quorin::heightfield_coordsys* target = shown.document().coordsys();
    {
        // The inner block ends the header's life, and the reprojection's status message, before
        // the load begins.
        const auto header = quorin::read_image_header(chosen);
        if (texture.use_cs && target && !quorin::texdrape::coordsys_compatible(header->coordsys(), *target)) {
            const status_busy_scope busy("Reprojecting bitmap...");
            quorin::reproject_image_file(chosen, *target, busy.reporter());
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

    // Stays false when the dialog was confirmed without an image and there was none before, so the
    // view is then neither redrawn nor marked modified.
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
    // After an error, only the presence of an image is compared. If the texture had one and the
    // failed load left it with none, true differs from false and the panes are redrawn; if the old
    // image is still there, nothing counts as changed.
    if (!finished) changed = (texture.image() != nullptr) != had_image;
    if (!changed) return;
    texture.notify_changed();
    shown.redraw_panes();
    shown.mark_modified();
}

// The dialog works on copies, so the view changes only through "Apply" or on confirming. A Cancel
// without an earlier "Apply" leaves nothing to restore and skips both branches.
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
    // The view keeps brightness as a factor and the dialog shows percent: 0.75 becomes 75 here,
    // and the factor 0.01 turns it back.
    dialog.brightness = shown.light_tint * 100;
    dialog.sync = shown.lights_linked;
    // The scene light can be tied to the map light only while the scene's base shape is flat.
    dialog.sync_enabled = scene.base_shape().kind() == quorin::uv_map_kind::flat;
    // Writes positions, colour and brightness to the view while the dialog stays open. The link
    // itself is stored only on confirming.
    dialog.on_apply = [&](lightsource_properties_dialog& applied) {
        map.store_light_position(applied.map.position);
        scene.set_light_position(applied.sync ? applied.map.position : applied.scene.position);
        shown.light_color = applied.color;
        shown.light_tint = applied.brightness * 0.01f;
        shown.redraw_panes();
    };

    if (dialog.confirmed()) {
        // Stored first, because the choice of the scene light's position below reads it.
        shown.lights_linked = dialog.sync;
        shown.light_color = dialog.color;
        shown.light_tint = dialog.brightness * 0.01f;
        // Both lights get the map's position. If they are not linked, the scene light is then
        // moved to its own.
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

namespace {

// An image with a georeference of its own, placed by it, keeps that; any other takes the ground under its place.
bool keeps_own_georeference(const quorin::texdrape& texture) {
    // The texture must have an image, which both callers test first. A system of kind raster does
    // not count as a georeference.
    const quorin::heightfield_coordsys* own = texture.image()->coordsys();
    return texture.use_cs && own && own->kind() != quorin::coordsys_kind::raster;
}

bool may_output_texture(view& shown) {
    const quorin::texdrape& texture = shown.hf_vis.texture;
    if (!texture.image()) return false;
    if (keeps_own_georeference(texture)) return true;
    const quorin::heightfield_coordsys* system = shown.document().coordsys();
    // Without a georeference of its own, the image takes an upright rectangle of the document's
    // ground, found from two opposite corners. A turned image does not fit such a rectangle, so
    // the angle must be 0. This is also where the document's system is known to exist before
    // output_georeferenced_texture dereferences it.
    return texture.angle == 0 && system && system->kind() != quorin::coordsys_kind::raster;
}

// The georeference of the heightfield's rectangle that the image covers, with the image's size as its raster.
std::unique_ptr<quorin::heightfield_coordsys> covered_ground(quorin::texdrape& texture,
                                                             const quorin::heightfield_coordsys& system,
                                                             quorin::int_size hf_size) {
    // Brings the transform up to date before it is inverted, so that the corners match the
    // texture's present placing.
    texture.update_transform();
    const quorin::FPoint first = texture.inverse_transform_uv({0, 0});
    const quorin::FPoint last = texture.inverse_transform_uv({1, 1});
    // The heightfield's v runs up from its last row.
    const double columns = hf_size.width - 1;
    // Positions run from 0 to the last row or column, hence the minus one. On a heightfield of 101
    // by 51, image corners at (0.25, 0.25) and (0.75, 0.75) give left 25, right 75, top 37 and
    // bottom 12, with fractions cut off.
    const double rows = hf_size.height - 1;
    int left = static_cast<int>(columns * first.x);
    int top = static_cast<int>(rows * (1 - first.y));
    int right = static_cast<int>(columns * last.x);
    int bottom = static_cast<int>(rows * (1 - last.y));
    // Turning v over leaves top greater than bottom for an upright image, as with 37 and 12, and a
    // mirrored image can do the same to left and right. The crop gets them in order.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);

    // The crop goes into a clone, so the document's own system stays as it was.
    auto cropped = system.clone();
    quorin::crop_heightfield_coordsys(system, *cropped, {left, top, right, bottom});
    // The ground stays, and the image's pixels share it out.
    const double extent_x = cropped->extent_x();
    const double extent_z = cropped->extent_z();
    // The extents are read before the style changes and written back after it. With start and
    // extent fixed, the new raster size alters the pixel spacing and not the ground covered.
    for (const quorin::ground_axis along : {quorin::ground_axis::x, quorin::ground_axis::z}) {
        cropped->axis(along).style = quorin::axis_style::start_and_extent;
    }
    cropped->set_extent_x(extent_x);
    cropped->set_extent_z(extent_z);
    cropped->set_raster_size(texture.image()->size());
    return cropped;
}

void output_georeferenced_texture(view& shown) {
    quorin::texdrape& texture = shown.hf_vis.texture;
    if (!texture.image()) return;
    const doc& document = shown.document();
    quorin::image_choice offered{.formats = {quorin::data_format_id::qi},
                                 .default_format = quorin::data_format_id::tiff,
                                 .depths = {8, 16, 24, 32}};
    if (document.coordsys() && document.coordsys()->kind() == quorin::coordsys_kind::dem) {
        offered.formats.push_back(quorin::data_format_id::tiff);
    }
    quorin::image_output_ref file;
    if (!quorin::choose_image_output("Output Georeferenced Texture", file, offered)) return;

    const quorin::wait_cursor waiting;
    const status_busy_scope busy("Outputting georeferenced texture...");
    quorin::image_provider pixels(*texture.image());
    // Declared outside the branch because pixels keeps only a raw pointer to it, which must stay
    // valid until the bitmap is written.
    std::unique_ptr<quorin::heightfield_coordsys> ground;
    if (!keeps_own_georeference(texture)) {
        ground = covered_ground(texture, *document.coordsys(), document.hf.size());
        pixels.coordsys = ground.get();
    }
    quorin::write_bitmap(file, pixels, busy.reporter());
}

}  // namespace

// Both texture commands run attach_texture and differ only in the texture and the name passed on.
// Georeferenced output is the one command here with an enabling test.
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
        {"file.output_texture",
         "&Georeferenced Texture...",
         "",
         "Output attached heightfield texture to a georeferenced image",
         output_georeferenced_texture,
         {.enabled = may_output_texture}},
    });
}

}  // namespace mesaform
