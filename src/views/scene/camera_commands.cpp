/*
 * Holds the table of camera commands and the handlers that level the camera or take it to a
 * marker. Those handlers change the view's camera first and then call show_moved_camera, which
 * tells the scene pane, marks the view as modified and redraws the panes. Fit Scene and Return to
 * Scene are only registered here.
 */
#include "views/scene/camera_commands.h"

#include "document/doc.h"
#include "heightfield/surface/sampling.h"
#include "ui/commands/command_table.h"
#include "views/map/map_pane.h"
#include "views/scene/dialogs/navigate_to_marker_dialog.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

void show_moved_camera(view& shown) {
    shown.scene().notify(scene_pane_event::camera_moved, &shown.scene());
    shown.mark_modified();
    shown.redraw_panes();
}

// Makes one handler out of any of the camera's levelling methods. The method pointer is captured
// by value, so the handler can outlive this call.
auto straightening(void (object_3D::*straighten)()) {
    return [straighten](view& shown) {
        (shown.camera.*straighten)();
        show_moved_camera(shown);
    };
}

void on_go_to_marker(view& shown) {
    // Keeps the last answers for the next time. The document may be another one by then, so the
    // distance is bound to the current coordinate system before the dialog uses it.
    static marker_navigation remembered;
    remembered.distance.coordsys = shown.document().coordsys();

    navigate_to_marker_dialog dialog(shown.document().markers, remembered);
    dialog.run();

    const DVector place = dialog.chosen_marker().position();
    if (remembered.center_map) {
        shown.map().center_on_grid_point({static_cast<float>(place.x), static_cast<float>(place.z)}, true);
        shown.map().redraw();
        shown.map().paint();
    }
    if (remembered.aim_camera) {
        // The dialog has already tried this conversion on OK when aiming was chosen.
        approach_grid_point(shown, {place.x, place.z}, static_cast<float>(remembered.distance.to_pixel_distance()));
    }
}

}  // namespace

void approach_grid_point(view& shown, DPoint place, float distance) {
    const heightfield& hf = shown.document().hf;
    const int_point middle{(hf.width() - 1) / 2, (hf.breadth() - 1) / 2};
    // Grid places count from a corner, but the scene has its origin at the middle heixel and its z
    // runs against the rows. On a 5 by 5 grid the middle is 2, so place (4, 0) becomes x 2, z 2.
    FVector target{static_cast<float>(place.x - middle.x), 0, static_cast<float>(middle.y - place.y)};

    camera& eye = shown.camera;
    FVector away{eye.position.x - target.x, 0, eye.position.z - target.z};
    // Only the horizontal offset is scaled: from (30, 40), 50 away, a distance of 10 gives (6, 8).
    // A camera right above the place has no direction to keep and stays above it, which also
    // avoids dividing by zero.
    if (away.length() > 0) away *= distance / away.length();
    eye.position.set(target.x + away.x, eye.position.y, target.z + away.z);
    eye.level_pitch_and_roll();

    // Off the grid there is no elevation to aim at, so the target stays at height 0.
    if (hf.contains(place.x, place.y)) target.y = static_cast<float>(interpolated_elevation(hf, place.x, place.y));
    eye.look_at(target);
    show_moved_camera(shown);
}

// Go to Marker is enabled only when the document has markers, which its dialog requires.
void add_camera_commands(command_table& table) {
    table.add({
        {"navigate.fit_scene",
         "Fit Scene",
         "Shift+Esc",
         "Move the camera so that the whole scene is in view",
         on_fit_scene,
         {.icon = "fit_scene"}},
        {"navigate.return_to_scene", "Return to Scene", "F2", "Put the camera back where it was before Fit Scene",
         on_return_to_scene},
        {"navigate.straighten_pitch", "Straighten &Pitch", "", "Look straight ahead instead of up or down",
         straightening(&object_3D::level_pitch)},
        {"navigate.straighten_roll", "Straighten &Roll", "", "Make the horizon level",
         straightening(&object_3D::level)},
        {"navigate.straighten_both", "&Straighten Pitch and Roll", "Alt+5", "Look straight ahead at a level horizon",
         straightening(&object_3D::level_pitch_and_roll)},
        {"navigate.go_to_marker",
         "Go to &Marker...",
         "Ctrl+Shift+G",
         "Make a chosen marker visible in the map and/or scene pane",
         on_go_to_marker,
         {.enabled = [](view& shown) { return !shown.document().markers.empty(); }}},
    });
}

}  // namespace mesaform
