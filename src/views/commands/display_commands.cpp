/*
 * Carries out the display and camera commands of a view and enters them in the command table. Each
 * handler gets the view it acts on, changes its state or opens a dialog on it, and then redraws
 * what is affected. The table entries pair a handler with its texts and key and, where needed,
 * with a test for when it is enabled. Some dialogs change the view while they are open, so their
 * handlers keep a copy from before to compare with or to restore.
 */
#include "views/commands/display_commands.h"

#include <string>

#include "document/doc.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "settings/colormap_files.h"
#include "settings/prefs.h"
#include "ui/cursors.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/window_properties_dialog.h"
#include "ui/status/status_text.h"
#include "views/commands/camera_dialog.h"
#include "views/commands/colormap_dialog.h"
#include "views/commands/map_navigation_dialog.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::command_table;
using quorin::format_text;

// The number is also the digit of the Ctrl key shortcut, so the scheme has room for nine at most.
constexpr int viewpoint_count = 4;

// ---- Render area ----

bool render_area_limits_scene(const view& shown) {
    const quorin::int_rect& area = shown.render_area;
    const quorin::int_rect extents = shown.document().hf.extents();
    // A right or bottom of 0 means no limit on that side, and so does the heightfield's own
    // extent. Both {0, 0, 0, 0} and the full extents therefore count as unlimited, while a left of
    // 10 alone counts as a limit.
    return area.left != 0 || area.top != 0 || (area.right != 0 && area.right != extents.right) ||
           (area.bottom != 0 && area.bottom != extents.bottom);
}

bool selection_floats(const view& shown) {
    return shown.document().selection.is_floating();
}

// Enabled when there is a selection to set the area from, or a limit that the command could
// remove. A floating selection rules out both.
bool can_set_render_area(view& shown) {
    if (selection_floats(shown)) return false;
    return shown.document().selection.has_selection() || render_area_limits_scene(shown);
}

// Without a selection the command clears the area, so its text changes to "Remove". With a
// floating one it reads "Set", but is disabled.
std::string render_area_text(view& shown) {
    if (!selection_floats(shown) && !shown.document().selection.has_selection()) return "Remove R&ender Area\tF11";
    return "Set R&ender Area\tF11";
}

void on_set_render_area(view& shown) {
    const auto& selection = shown.document().selection;
    // All zeros is the unlimited area, and it stays so if nothing is selected: that is how the
    // command removes a limit.
    quorin::int_rect area{0, 0, 0, 0};
    if (selection.has_selection()) {
        area = selection.selection_bounds();
        // A selection with left 5 and right 5 has a product of 0. The current area is then put
        // back, so the comparison below ends the command without a redraw.
        if ((area.bottom - area.top) * (area.right - area.left) == 0) {
            area = shown.render_area;
            quorin::report_error("The selected area must be at least two pixels square");
        }
    }
    if (area == shown.render_area) return;
    shown.render_area = area;
    shown.scene().redraw();
}

// ---- Colour map ----

void on_colormap(view& shown) {
    // Taken before the dialog opens, because its Apply changes the view directly.
    const quorin::colormap before = shown.hf_vis.colormap;
    std::vector<quorin::colormap> definitions;
    // Read from the files each time, so edited presets appear when the dialog is next opened. If
    // the files cannot be read, the error is reported and the view keeps its map.
    try {
        definitions = load_colormaps();
    } catch (const colormap_file_error& error) {
        quorin::report_error(error.report());
        return;
    }
    if (colormap_dialog(definitions, shown).confirmed()) {
        // Has to be read before the refresh, which can leave the view with a map without real
        // units. A change from true to false across that call is what the message reports.
        const bool was_realworld = shown.hf_vis.colormap.has_real_units();
        shown.refresh_panes();
        if (was_realworld && !shown.hf_vis.colormap.has_real_units()) {
            quorin::report_error(
                "the colormap could not be applied, because it uses realworld units and the heightfield's span is too "
                "large for it.");
        }
    }
    // Compared outside the branch above, because an Apply followed by OK ends the dialog as a
    // cancel although the map has changed. A real cancel restores the map and so marks nothing.
    if (!(shown.hf_vis.colormap == before)) shown.mark_modified();
}

// ---- The map navigator ----

// Where the navigator was last, in screen pixels, is a preference that all views share.
void on_navigate_map(view& shown) {
    map_navigation_prefs& remembered = preferences().map_navigation;
    quorin::int_rect place{remembered.left, remembered.top, remembered.right, remembered.bottom};
    set_status_text("Click and drag to pan the map. Press Esc when done.");
    {
        // The block destroys the dialog before the status text is reset and place is stored.
        map_navigation_dialog dialog(shown, place);
        dialog.DoModal();
    }
    set_status_text("_");
    const QWidget& scene = shown.scene();
    const QPoint corner = scene.mapToGlobal(QPoint(0, 0));
    // Right and bottom are the last pixels inside: a scene 800 wide whose corner is at x = 100
    // ends at 899.
    const quorin::int_rect scene_rect{corner.x(), corner.y(), corner.x() + scene.width() - 1,
                                      corner.y() + scene.height() - 1};
    // A place that coincides exactly with the scene pane is not remembered; a fixed rectangle is
    // stored instead.
    if (place == scene_rect) place = {0, 0, 3600, 3600};
    remembered.left = place.left;
    remembered.top = place.top;
    remembered.right = place.right;
    remembered.bottom = place.bottom;
}

// ---- Reference shapes ----

void on_attach_shapes(view& shown) {
    quorin::file_dialog_options options;
    options.filter = "Shape lists (*.msl)|*.msl||";
    options.default_extension = "*.msl";
    const auto path = quorin::nice_file_dialog(options, "*.msl").run();
    if (!path) return;
    const quorin::wait_cursor waiting;
    // Comes first, so that a load that throws leaves the shown flag and the remembered file name
    // as they were.
    shown.shapes.load(*path);
    shown.shapes.shown = true;
    shown.shapes_file = *path;
    shown.shape_list_adapt();
    shown.redraw_panes();
}

void on_detach_shapes(view& shown) {
    shown.shapes.clear();
    shown.redraw_panes();
    shown.shapes_file = quorin::pathspec();
}

// ---- Properties ----

const std::string separator = "\r\n" + std::string(80, '_') + "\r\n";

void append_texture(std::string& text, const char* label, const quorin::texdrape& texture) {
    text += format_text("%s:\t%s\r\n", label, quorin::bool_text(texture.image() != nullptr));
    // Without an image the report has just the label's line.
    if (texture.image()) texture.describe(text);
}

// Appends to the text that the caller has begun and returns nothing. Each block starts with the
// separator, so a new one can go in anywhere without touching its neighbours; the two panes add
// their own properties at the end.
void append_view_report(const view& shown, std::string& text) {
    text += separator + "NORMAL APPEARANCE SETTINGS\r\n\r\n" + shown.scene().aspects.describe();
    const quorin::FVector& eye = shown.camera.position;
    text += separator + format_text("Camera XYZ position:\t%.4f, %.4f, %.4f scene units\r\n", eye.x, eye.y, eye.z);

    const quorin::colormap& colors = shown.hf_vis.colormap;
    text += format_text("Colormap:\t%s\r\n", colors.name().empty() ? "(untitled)" : colors.name().c_str());
    text += format_text("Colormap size:\t%d color points\r\n", static_cast<int>(colors.entries().size()));
    append_texture(text, "Texture attached", shown.hf_vis.texture);
    append_texture(text, "Water textured", shown.water_vis.texture);

    text += format_text("Flightpath recorded:\t%s\r\n", quorin::bool_text(shown.flightpath.recorded()));
    if (shown.flightpath.recorded()) {
        text += format_text("Flightpath framecount:\t%d\r\n", shown.flightpath.frame_count());
    }
    text += format_text("Reference shapes:\t%d\r\n", shown.shapes.count());
    text += format_text("Shapes list file:\t%s\r\n",
                        shown.shapes_file.is_valid() ? shown.shapes_file.c_str() : "(invalid pathspec)");

    text += separator + "3D SCENE PROPERTIES\r\n\r\n";
    shown.scene().append_properties(text);
    text += separator + "OVERHEAD MAP PROPERTIES\r\n\r\n";
    shown.map().append_properties(text);
}

void on_properties(view& shown) {
    std::string text;
    {
        // The inner block ends the wait cursor before the window opens, so it does not last while
        // the user reads.
        const quorin::wait_cursor waiting;
        shown.document().describe_properties(text);
        text += "\r\n";
        append_view_report(shown, text);
        const auto& memory = quorin::memory_manager::instance();
        text += separator + "KNOWN MEMORY USAGE\r\n\r\n";
        text += format_text("Application memory manager is tracking %d objects occupying %s total\r\n\r\n",
                            static_cast<int>(memory.object_count()),
                            quorin::format_byte_count(memory.total_bytes(), 0, 2, ',').c_str());
    }
    window_properties_dialog(text).run();
}

// ---- The camera ----

bool camera_over_ground(view& shown) {
    // The same test as in on_move_to_ground, so the command is enabled just when there is ground
    // to move to.
    return shown.heixel_under(shown.camera.position).has_value();
}

void on_move_to_ground(view& shown) {
    if (const auto heixel = shown.heixel_under(shown.camera.position)) {
        const doc& document = shown.document();
        double height = document.hf.elevation(heixel->x, heixel->y);
        // The clearance is converted to the raw units of the elevation before it is added: an
        // elevation of 120 with a raw clearance of 5 puts the camera at 125. It counts only while
        // stay_above is active.
        if (document.stay_above.active) height += document.stay_above.clearance.to_raw_span();
        shown.camera.position.y = static_cast<float>(height);
        shown.redraw_panes();
    }
    shown.mark_modified();
}

void on_camera(view& shown) {
    quorin::camera saved;
    // The dialog's Apply moves the view's own camera, so the pose to return to is saved before it
    // opens.
    saved.assign(shown.camera);
    camera_dialog dialog(&shown.document(), shown);
    // The fields must be filled before confirmed() runs, because the form shows them as it loads.
    // Without a camera target the aim point starts at the origin.
    dialog.location.position = shown.camera.position;
    dialog.aim_point.position = shown.get_camera_target().value_or(quorin::FVector{0, 0, 0});
    // The starting field of view comes from the scene's normal style, not from the camera.
    dialog.fov = shown.scene().aspects.objects.camera.fov;
    if (dialog.confirmed()) {
        // An Apply may have moved this camera already, so OK writes every value again. The
        // position precedes look_at, which aims from it, and the roll follows once the direction
        // is settled.
        quorin::camera& eye = shown.camera;
        eye.fov = dialog.fov;
        eye.position = dialog.location.position;
        if (dialog.aim) {
            eye.look_at(dialog.aim_point.position);
        } else {
            eye.level();
        }
        eye.roll(dialog.roll);
        shown.scene().camera_changed();
    } else if (dialog.applied) {
        // Cancelled after at least one Apply: the saved pose goes back. A cancel without an Apply
        // has nothing to undo and redraws nothing.
        shown.camera.assign(saved);
        shown.scene().redraw();
    }
}

void add_viewpoint_commands(command_table& table) {
    for (int number = 1; number <= viewpoint_count; ++number) {
        // Users see 1 to 4, the stored slots run from 0 to 3. The lambdas capture this by value,
        // since they run long after the loop has ended.
        const int index = number - 1;
        table.add({
            {format_text("navigate.set_viewpoint.%d", number), format_text("&%d", number), "",
             format_text("Set viewpoint #%d", number),
             [index](view& shown) { shown.document().set_viewpoint(index, shown.camera); }},
            {format_text("navigate.go_to_viewpoint.%d", number), format_text("&%d", number),
             format_text("Ctrl+%d", number), format_text("Go to viewpoint #%d", number),
             [index](view& shown) { shown.go_to_viewpoint(index); }},
        });
    }
}

}  // namespace

// In the menu texts "&" marks the access letter, and the text after "\t" is shown at the right as
// the key. The ids are what other code would look commands up by, so they must stay distinct.
void add_display_commands(command_table& table) {
    table.add({
        {"view.refresh", "&Refresh", "F5", "Render the current scene using its normal appearance (may take a while)",
         [](view& shown) { shown.redraw_panes(); }},
        {"view.set_render_area",
         "S&et Render Area",
         "F11",
         "Limit rendering to the bounding box of the selected area (or to the entire heightfield if nothing is "
         "selected)",
         on_set_render_area,
         {.enabled = can_set_render_area, .text = render_area_text}},
        {"view.colormap",
         "&Colormap...",
         "F7",
         "Set the current elevation colormap",
         on_colormap,
         {.icon = "colormap", .tip = "Colormap (F7)"}},
        {"map.navigate",
         "&Navigate Map...",
         "F9",
         "Open the Map Navigator dialog",
         on_navigate_map,
         {.icon = "navigate", .tip = "Navigator (F9)"}},
        // The key is Navigate Map's, which opens the same dialog.
        {"view.map.navigate", "&Navigate...\tF9", "", "Open the Map Navigator dialog", on_navigate_map},
        {"view.shapes.attach", "&Attach...", "", "Load reference shapes from disk file", on_attach_shapes},
        {"view.shapes.detach",
         "&Detach",
         "",
         "Take reference shapes out of scene",
         on_detach_shapes,
         {.enabled = [](view& shown) { return shown.shapes.count() > 0; }}},
        {"window.properties",
         "&Properties...",
         "Shift+I",
         "Show the properties of the active window",
         on_properties,
         {.icon = "properties", .tip = "Properties"}},
        {"navigate.camera",
         "Camera...",
         "Alt+C",
         "Access camera properties (position, FOV)",
         on_camera,
         {.icon = "camera", .tip = "Camera"}},
        {"navigate.move_to_ground",
         "Move to &Ground",
         "",
         "Place the camera immediately above the ground",
         on_move_to_ground,
         {.enabled = camera_over_ground}},
    });
    // The viewpoint commands are added last, in pairs of set and go to for each number.
    add_viewpoint_commands(table);
}

}  // namespace mesaform
