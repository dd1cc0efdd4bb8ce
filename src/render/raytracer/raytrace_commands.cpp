/*
 * Runs the raytrace commands on a view's scene pane. A full raytrace fills the pane's hitmap and
 * then colors it, while colorizing works from the hitmap that the last raytrace left. Both end in
 * the same function, and the settings go from the document through a dialog and back before it
 * runs.
 */
#include "render/raytracer/raytrace_commands.h"

#include "document/doc.h"
#include "foundation/errors/catch_ladder.h"
#include "render/dialogs/raytrace_dialog.h"
#include "render/raytracer/disk_raytracer.h"
#include "render/raytracer/raytracer.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

void raytrace_into_pane(view& shown, bool colorize_only) {
    scene_pane& pane = shown.scene();
    const quorin::wait_cursor waiting;
    scene_pane::rendered_picture display(pane);
    raytrace_job job = scene_pane_job(shown, display);
    job.colorize_only = colorize_only;
    // Colorizing keeps the value stored with the hits that it colors again.
    if (!colorize_only) pane.hitmap.water = pane.water_do();
    raytracer(job).raytrace();
}

// Leaves out the floating selection, so that the command stays enabled and on_raytrace can say
// what is in the way.
bool can_raytrace(const view& shown) {
    return !shown.scene().is_rendering();
}

}  // namespace

bool can_colorize(const view& shown) {
    const scene_pane& pane = shown.scene();
    // Hits are fetched by pixel, so a hitmap made at 640 x 480 does not serve a picture since
    // resized to 800 x 600.
    return !shown.document().has_floating_selection() &&
           pane.hitmap.matches(pane.picture_size().width, pane.picture_size().height) && !pane.is_rendering();
}

void on_raytrace(view& shown) {
    doc& document = shown.document();
    if (document.has_floating_selection()) {
        return quorin::report_error("Please delete or defloat the floating selection before raytracing.");
    }
    if (!can_raytrace(shown)) return;
    raytracer_settings settings = document.raytracer;
    run_raytrace_dialog(settings, false);
    // Must come before the rendering, whose job points at the document's settings and not at this
    // copy. If the dialog throws, the document keeps its old ones and nothing is rendered.
    document.raytracer = settings;
    raytrace_into_pane(shown, false);
}

void on_colorize(view& shown) {
    if (can_colorize(shown)) raytrace_into_pane(shown, true);
}

void on_colorizer_settings(view& shown) {
    if (!can_colorize(shown)) return;
    doc& document = shown.document();
    raytracer_settings settings = document.raytracer;
    run_raytrace_dialog(settings, true);
    document.raytracer = settings;
    // Checks can_colorize again, now that the dialog has closed; the new settings stay in the
    // document even if nothing can be colored.
    on_colorize(shown);
}

void add_raytrace_commands(quorin::command_table& table) {
    table.add({
        {"scene.raytrace",
         "Ra&ytrace...",
         "Alt+G",
         "Raytrace the scene pane's view",
         on_raytrace,
         {.enabled = can_raytrace}},
        {"scene.colorize",
         "&Colorize",
         "F8",
         "Color the last raytrace again, with the current colorizing settings",
         on_colorize,
         {.enabled = can_colorize}},
        {"scene.colorizer_settings",
         "Colorizer &Settings...",
         "Shift+F8",
         "Change the colorizing settings and color the last raytrace again",
         on_colorizer_settings,
         {.enabled = can_colorize}},
        {"scene.raytrace_to_disk",
         "Raytrace to &Disk...",
         "Shift+Alt+G",
         "Raytrace the scene pane's view into an image file",
         on_raytrace_to_disk,
         {.enabled = can_raytrace}},
    });
}

}  // namespace mesaform
