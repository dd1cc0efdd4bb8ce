// The commands of the "Scanline Rendering" group of the View menu.
#include "foundation/errors/message_box.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "render/dialogs/scanline_renderer_dialog.h"
#include "render/scanline/scanline_relight.h"
#include "render/scanline/scanline_renderer.h"
#include "render/scanline/scanline_settings.h"
#include "ui/commands/command_table.h"
#include "views/scene/scene_pane.h"

namespace mesaform {

using namespace quorin;

// The dialog and the renderer are handed the same settings object by reference, so what the dialog
// changes is what the rendering reads, and `use_opengl` below still says which renderer's
// statistics these are.
void render_scanline(scene_pane& pane) {
    scanline_render_settings& settings = scanline_settings();
    scanline_renderer_dialog(settings).run();

    const scanline_result result = render_scanline_picture(pane, settings);
    // A stopped rendering gives no report even when statistics are asked for, since its counts
    // would cover only part of the picture.
    if (!settings.report_statistics || result.stopped) return;
    const std::string elapsed = format_duration(result.seconds, true);
    // OpenGL reports a polygon count alone, so the heading that names the scanline renderer's
    // statistics is kept for the other branch.
    if (settings.use_opengl) {
        message_box(format_text("Time elapsed: %s\n\n%s", elapsed.c_str(), result.statistics.c_str()));
    } else {
        message_box(format_text("Scanline renderer statistics:\n\nTime elapsed: %s\n\n%s", elapsed.c_str(),
                                result.statistics.c_str()));
    }
}

void add_scanline_commands(command_table& table) {
    // Both commands are disabled while the pane renders, so neither starts a second rendering in
    // it; relighting also needs a cache that matches the pane.
    table.add({
        {"scene.render_scanline",
         "&Render...",
         "Alt+R",
         "Render the scene using scanline methods",
         render_scanline,
         {.enabled = [](scene_pane& pane) { return !pane.is_rendering(); }}},
        {"scene.relight_scanline",
         "&Colorize",
         "Shift+Alt+R",
         "Refresh the last scanline rendering's colorization",
         relight_scanline,
         {.enabled = [](scene_pane& pane) { return scanline_cache_matches_pane(pane) && !pane.is_rendering(); }}},
    });
}

}  // namespace mesaform
