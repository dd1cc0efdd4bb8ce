/*
 * Lays out the options of the scanline renderer and binds its checks and numbers to the caller's
 * settings. The background image and the two masks are edited by dialogs of their own, which work
 * on copies held as members. The save handler copies these three back, so cancelling this dialog
 * drops what was done to them even if the inner dialogs ended with OK.
 */
#include "render/dialogs/scanline_renderer_dialog.h"

#include "foundation/errors/exceptions.h"
#include "images/dialogs/image_choosers.h"
#include "render/dialogs/rendermask_dialog.h"
#include "ui/forms/path_fields.h"

namespace mesaform {

using namespace quorin;

scanline_renderer_dialog::scanline_renderer_dialog(scanline_render_settings& settings)
    : CRuggedDialog("Scanline Scene Rendering", "viewing/window/scene/render/scanline/render.htm"),
      background_image_(settings.background_image),
      bump_mask_(settings.bump_mask),
      rock_mask_(settings.rock_mask) {
    // Captures nothing, so the buttons can keep copies of it after the constructor has ended. It
    // catches the cancel of the mask dialog, which would otherwise pass on to the button's caller.
    const auto edit_mask = [](rendermask& mask) {
        try {
            edit_rendermask(mask);
        } catch (const dialog_cancelled&) {
            // leaves the mask as it was
        }
    };
    set_log_name("scanline_renderer_dialog");
    // A predicate that holds while the OpenGL check is off. It governs antialiasing, the lighting
    // cache and deferred lighting, which can be set only without OpenGL.
    const auto not_opengl =
        form().add_check("&Use OpenGL", settings.use_opengl, {.log_name = "use_opengl"}).unchecked();

    dialog_form& texturing = form().add_group("Object texturing");
    dialog_form& bumps = texturing.add_row();
    bumps.add_check("&Bumpy terrain", settings.bumpy_terrain, {.log_name = "bumpy_terrain"});
    // Both this row and the next have a field labelled "Strength", as well as a "Mask" button;
    // named() gives each a name of its own.
    bumps
        .add_count("&Strength:", settings.bump_strength,
                   {.min = 1, .max = 500, .suffix = "%", .log_name = "bump_strength"})
        .named("Bump strength");
    // Changes the member copy and not the settings, which receive it on saving.
    bumps.add_button("&Mask...", [this, edit_mask] { edit_mask(bump_mask_); }).named("Bump mask");

    dialog_form& rocks = texturing.add_row();
    rocks.add_check("&Rocks", settings.rocks, {.log_name = "rocks"});
    rocks
        .add_count("S&trength:", settings.rock_strength,
                   {.min = 1, .max = 100, .suffix = "%", .log_name = "rock_strength"})
        .named("Rock strength");
    rocks.add_button("Mas&k...", [this, edit_mask] { edit_mask(rock_mask_); }).named("Rock mask");

    dialog_form& water = texturing.add_row();
    water.add_check("&Water waves", settings.water_waves, {.log_name = "water_waves"});
    water.add_real("Shore &depth:", settings.shore_depth, {.min = 0, .max = 32000, .log_name = "shore_depth"});

    dialog_form& background = texturing.add_row();
    background.add_check("Back&ground", settings.background, {.log_name = "background"});
    // The path is read again at each refresh, so the label follows background_image_ once the
    // button beside it has changed it.
    add_path_label(background, "", [this] { return background_image_.path().str(); }).named("Background image");
    background.add_button("...", [this] {
        choose_image_input("Choose Background Image", background_image_);
        form().refresh_items();
    });

    form().add_check("&Antialias", settings.antialias, {.log_name = "antialias"}).enabled_when(not_opengl);
    form().add_check("Report stat&istics upon completion", settings.report_statistics,
                     {.log_name = "report_statistics"});
    form().add_count("&Level of detail:", settings.level_of_detail,
                     {.min = 1, .max = 10, .suffix = "screen pixels", .log_name = "level_of_detail"});
    form()
        .add_check("&Cache lighting information", settings.cache_lighting, {.log_name = "cache_lighting"})
        .enabled_when(not_opengl);
    form()
        .add_check("De&fer lighting and texturing", settings.defer_lighting, {.log_name = "defer_lighting"})
        .enabled_when(not_opengl);
    form().add_note("Press F1 for help");

    // The settings are captured by reference and must outlive the dialog.
    form().on_save([this, &settings] {
        // Deferred colours are made from the cache.
        if (settings.defer_lighting) settings.cache_lighting = true;
        settings.background_image = background_image_;
        settings.bump_mask = bump_mask_;
        settings.rock_mask = rock_mask_;
    });
}

}  // namespace mesaform
