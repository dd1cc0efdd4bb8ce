/*
 * Builds a form over a caller's raytracer settings and logs the result when it is accepted. The
 * number and check fields are mostly bound straight to members of the settings, while each shader
 * combo is bound to a cell holding an index into a list of shaders taken once from the installed
 * runner. A change of combo goes through attach into the settings at once, so the "..." button
 * beside it edits the attachment that was just made. OnOK saves first, which runs the on_save
 * handler, then logs from the saved settings, then closes.
 */
#include "render/dialogs/raytrace_dialog.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "render/dialogs/rendermask_dialog.h"
#include "render/raytracer/shader_calls.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// chosen() returns null for this value as long as the list has at most 65535 shaders, since it
// then lies past the last index.
constexpr int nothing = 0xFFFF;  // the item of "(nothing)"

// One line of the shader table. The two mask numbers are indexes into settings_.masks, and a
// negative one gives the cell no "Mask..." button.
struct shader_row {
    const char* label;
    shader_slot slot;
    int bump_mask;   // or -1
    int color_mask;  // or -1
};

// The masks are numbered with both bump masks first: the heightfield uses 0 and 2, the water 1 and
// 3. The order of the rows is that on the screen and need not follow the values of shader_slot.
constexpr std::array<shader_row, 4> rows{{
    {"Heightfield:", shader_slot::heightfield, 0, 2},
    {"Water:", shader_slot::water, 1, 3},
    {"Sky:", shader_slot::sky, -1, -1},
    {"Background:", shader_slot::background, -1, -1},
}};

// Indexed by the numeric value of a shader_slot in write_log, so the order must follow that enum
// and not `rows`.
constexpr const char* log_names[] = {"Bkgnd", "Sky", "HF", "Water"};

class raytrace_dialog : public quorin::CRuggedDialog {
public:
    // Without an installed shader runner the list of shaders is empty, and each combo offers just
    // "(nothing)". The settings are held by reference and must outlive the dialog.
    raytrace_dialog(raytracer_settings& settings, bool colorizer_mode)
        : CRuggedDialog("Raytrace Scene", "viewing/window/scene/render/raytrace/window.htm"),
          settings_(settings),
          shaders_(installed_shader_runner() ? installed_shader_runner()->shaders() : std::vector<shader_choice>{}) {
        set_log_name("");
        // Four rows of two cells make 8, so emplace_back never has to move the cells. A fifth row
        // would need 10 here.
        cells_.reserve(8);  // the combos keep the addresses of their cells
        // Captures the flag by value, because the form can call the predicate after the
        // constructor's parameter is gone.
        const auto geometry = [colorizer_mode] { return !colorizer_mode; };
        form().add_note("For each object in the scene, choose a texturing method.");

        // Three columns: the row's label, its bumpmapper and its colorizer. The empty label fills
        // the corner above the row labels, so the two headings stand over their combos.
        quorin::dialog_form& table = form().add_grid(3);
        table.add_label("");
        table.add_label("Bumpmapping");
        table.add_label("Coloring");
        for (const shader_row& row : rows) {
            table.add_label(row.label);
            // The background gets a bumpmapper cell too, though it is hidden. That keeps three
            // entries to a row in the grid and two cells to a row in cells_.
            add_shader_cell(table, row, shader_kind::bumpmapper, row.bump_mask)
                .enabled_when(geometry)
                .visible_when([row] { return row.slot != shader_slot::background; });
            add_shader_cell(table, row, shader_kind::colorizer, row.color_mask);
        }

        // The sky and the rendering stand side by side, which keeps the dialog on a small screen at a large scale.
        quorin::dialog_form& groups = form().add_row();
        quorin::dialog_form& sky = groups.add_group("Sky");
        auto& shape =
            sky.add_radios("", settings.sky, {"Sphere", "Plane"}, {.horizontal = true}).enabled_when(geometry);
        const auto sphere = shape.is(sky_shape::sphere);
        const auto plane = shape.is(sky_shape::plane);
        // The altitude of a sphere stands beside its radius, the distance of a plane beside its tilt.
        auto& altitude =
            sky.add_real("  Altitude:", settings.sky_position.y).enabled_when(geometry).named("Sky altitude");
        altitude.beside().add_real("Radius:", settings.sky_radius).enabled_when(geometry).visible_when(sphere);
        altitude.beside()
            .add_real("Tilt:", settings.sky_angle, {.min = -360, .max = 360, .suffix = "degrees"})
            .enabled_when(geometry)
            .visible_when(plane);
        sky.add_real("Position:", settings.sky_position.x)
            .enabled_when(geometry)
            .visible_when(sphere)
            .beside()
            .add_real("", settings.sky_position.z)
            .named("Position z");
        sky.add_real("Texture scaling:", settings.sky_texture_percent, {.min = 10, .max = 1000, .suffix = "%"})
            .visible_when(plane);
        // sky_position.y serves both shapes, so a single field changes its label with the shape
        // instead of two fields sharing one value.
        form().on_refresh([&altitude, plane] { altitude.set_label(plane() ? "Distance:" : "  Altitude:"); });

        quorin::dialog_form& view = groups.add_group("Rendering");
        auto& orthographic = view.add_check("Orthographic projection", orthographic_);
        view.add_real("Aperature width:", settings.orthographic_width, {.min = 1, .max = 20000})
            .enabled_when(orthographic.checked());
        view.add_choice("HF normals:", settings.normal_method, {"Fast", "Good", "Better", "Best"})
            .beside()
            .add_check("Smooth", settings.smooth_normals);
        quorin::choices per_side;
        // Each entry carries the number itself and not its position, so choosing "3" stores 3 in
        // samples_per_side.
        for (int s = 1; s <= 9; ++s) per_side.emplace_back(std::to_string(s), s);
        view.add_choice("Texture near/far quality:", settings.interpolation, {"Plain", "Bilinear", "Bicubic"})
            .beside()
            .add_choice("", settings.samples_per_side, per_side)
            .named("Samples per side");
        view.add_real("Tonemap:", settings.tone_low_percent, {.min = 0, .max = 9999, .suffix = "%"})
            .beside()
            .add_real("", settings.tone_high_percent, {.min = 0, .max = 9999, .suffix = "%"})
            .named("Tonemap high");
        view.add_real("Gamma:", settings.gamma, {.min = 0.1, .max = 10});
        auto& shadows = view.add_check("Shadows", settings.shadows);
        view.add_real("Lightsource radius:", settings.area_light_size, {.min = 0, .max = 1000})
            .enabled_when(shadows.checked());
        view.add_count("Sampling rate:", settings.area_light_grid, {.min = 1, .max = 10})
            .enabled_when(shadows.checked());

        // The check box works on a bool while the setting is an enum. The bool is taken from the
        // enum here, and the save handler turns it back.
        orthographic_ = settings.projection == ray_projection::orthographic;
        // Reads the tone limits from settings_, so it relies on the fields having been stored
        // there before it runs.
        form().on_save([this] {
            // A reversed pair is put in order without a message: 90 and 10 become 10 and 90. After
            // that, equal limits are the one case left to refuse, for example 50 and 50, which
            // leave no range between them.
            if (settings_.tone_low_percent > settings_.tone_high_percent) {
                std::swap(settings_.tone_low_percent, settings_.tone_high_percent);
            }
            if (settings_.tone_low_percent == settings_.tone_high_percent) {
                throw quorin::form_refusal{"tonemapping is flat; all picture content will be lost."};
            }
            settings_.projection = orthographic_ ? ray_projection::orthographic : ray_projection::perspective;
        });
    }

protected:
    // The log must come after the save, because write_log reads settings_ and the projection is
    // set there only by the save handler. When the save is refused, nothing is logged and the
    // dialog stays open.
    void OnOK() override {
        if (!save_values()) return;
        write_log();
        EndDialog(quorin::dialog_ok);
    }

private:
    // The state behind one combo. `chosen` holds an index into shaders_, `nothing`, or
    // choice_field::none when the attached shader is not in the list.
    struct cell {
        shader_kind kind;
        shader_slot slot;
        int chosen = nothing;
        // Null until the combo has been created; chosen() takes a null for "(nothing)".
        quorin::choice_field* combo = nullptr;
    };

    // Adds the combo of one cell with its "..." button and, for a mask number of 0 or more, its
    // "Mask..." button. It returns the combo so that the caller can chain conditions to it. The
    // callbacks hold the index of the cell and look it up when they run.
    quorin::choice_field& add_shader_cell(quorin::dialog_form& table, const shader_row& row, shader_kind kind,
                                          int mask) {
        cell& slot = cells_.emplace_back(cell{kind, row.slot});
        const bool for_background = row.slot == shader_slot::background;
        quorin::choices entries{{"(nothing)", nothing}};
        // The value of an entry is its index in shaders_, not its place in the combo, so the sort
        // below cannot break the link. With "Zinc" at 0 and "Ash" at 1, the combo shows
        // "(nothing)", "Ash", "Zinc" with the values 65535, 1, 0.
        for (std::size_t i = 0; i < shaders_.size(); ++i) {
            const shader_choice& shader = shaders_[i];
            // Bumpmappers fit each slot but the background. Colorizers are split by their
            // backgrounder flag: those that have it are offered for the background only, the
            // others for the remaining slots only.
            const bool fits = kind == shader_kind::bumpmapper
                                  ? shader.kind == shader_kind::bumpmapper && !for_background
                                  : shader.kind == shader_kind::colorizer && shader.backgrounder == for_background;
            if (fits) entries.emplace_back(shader.name, static_cast<int>(i));
        }
        // Sorted by name, after "(nothing)".
        std::stable_sort(entries.begin() + 1, entries.end(),
                         [](const quorin::choice& a, const quorin::choice& b) { return a.text < b.text; });
        const std::string& attached = settings_.shaders.attachment(kind, row.slot).name;
        // Three outcomes: an empty name selects "(nothing)", a name in the list selects its index,
        // and a name that is not in the list leaves `none`, so a missing shader is not shown as
        // "(nothing)". If several shaders share the name, the last one wins.
        slot.chosen = attached.empty() ? nothing : quorin::choice_field::none;
        for (std::size_t i = 0; i < shaders_.size(); ++i) {
            if (shaders_[i].name == attached) slot.chosen = static_cast<int>(i);
        }

        const std::size_t index = cells_.size() - 1;
        auto& combo =
            table.add_choice("", slot.chosen, entries)
                .named(std::string(row.label) + (kind == shader_kind::bumpmapper ? " bumpmapper" : " colorizer"))
                .on_change([this, index] { attach(index); });
        slot.combo = &combo;
        const std::string what =
            std::string(row.label) + (kind == shader_kind::bumpmapper ? " bumpmapping" : " coloring");
        // The button is enabled only while the chosen shader has a dialog of its own, which is
        // looked up again at each evaluation.
        combo.beside()
            .add_button("...", [this, index] { edit_shader_settings(index); })
            .named(what + " settings")
            .enabled_when([this, index] { return has_dialog(index); });
        if (mask >= 0) {
            combo.beside()
                .add_button("Mask...",
                            [this, mask] {
                                // Cancelling the mask dialog throws. It is caught here so that it
                                // ends only the inner dialog and not this one.
                                try {
                                    // The mask in settings_ is edited directly, so an OK in the
                                    // mask dialog takes effect without waiting for OK here.
                                    edit_rendermask(settings_.masks[static_cast<std::size_t>(mask)]);
                                } catch (const quorin::dialog_cancelled&) {
                                    // leaves the mask as it was
                                }
                            })
                .named(what + " mask");
        }
        return combo;
    }

    // Returns null for each value that is no index into shaders_, `nothing` among them. The
    // pointer stays good for the life of the dialog, since shaders_ is filled only by the
    // constructor.
    const shader_choice* chosen(std::size_t index) const {
        const int value = cells_[index].combo ? cells_[index].combo->value() : nothing;
        return value >= 0 && value < static_cast<int>(shaders_.size()) ? &shaders_[static_cast<std::size_t>(value)]
                                                                       : nullptr;
    }

    bool has_dialog(std::size_t index) const {
        const shader_choice* shader = chosen(index);
        return shader && shader->has_dialog;
    }

    // A newly chosen shader starts from its default attachment, so settings edited for the
    // previous shader of the slot are not carried over. "(nothing)" stores an empty attachment,
    // whose empty name makes edit_shader_settings return early.
    void attach(std::size_t index) {
        const cell& slot = cells_[index];
        const shader_choice* shader = chosen(index);
        settings_.shaders.assign(slot.kind, slot.slot, shader ? default_attachment(shader->name) : shader_attachment{});
    }

    // Goes by the attachment in the settings and not by the combo, and edits its settings in place
    // through the reference.
    void edit_shader_settings(std::size_t index) {
        const cell& slot = cells_[index];
        shader_attachment& attached = settings_.shaders.attachment(slot.kind, slot.slot);
        if (!installed_shader_runner() || attached.name.empty()) return;
        // A failure is reported, and the dialog stays open.
        quorin::run_guarded([&] {
            // A cancel is swallowed inside the guarded call, so that run_guarded does not report
            // it as a failure.
            try {
                installed_shader_runner()->edit_settings(attached.name, attached.settings);
            } catch (const quorin::dialog_cancelled&) {
            }
        });
    }

    // Gives the text as the combo shows it, or an empty string when no cell matches.
    std::string chosen_text(shader_kind kind, shader_slot slot) const {
        for (const cell& each : cells_) {
            if (each.kind == kind && each.slot == slot && each.combo) return each.combo->text();
        }
        return {};
    }

    void write_log() const {
        quorin::CCmdLogFile& log = quorin::command_log();
        log.write_message("raytrace_dialog closing:\n");
        for (const shader_slot slot : shader_slots) {
            // The strings returned by chosen_text are temporaries that live until the end of this
            // statement, so their c_str() pointers hold during the call. The background's
            // bumpmapper combo is hidden, hence the fixed text for it.
            log.write_message(
                "\t%s shaders: bumpmapper '%s', colorizer '%s'\n", log_names[static_cast<std::size_t>(slot)],
                slot == shader_slot::background ? "(nothing)" : chosen_text(shader_kind::bumpmapper, slot).c_str(),
                chosen_text(shader_kind::colorizer, slot).c_str());
        }
        const raytracer_settings& s = settings_;
        log.write_message("\tSky sphere altitude: %.6f\n", s.sky_position.y);
        log.write_message("\tSky sphere radius: %.6f\n", s.sky_radius);
        log.write_message("\tSky plane angle: %.6f degrees\n", s.sky_angle);
        log.write_message("\tSky sphere position: %.6f, %.6f\n", s.sky_position.x, s.sky_position.z);
        log.write_message("\tSky plane UV scale: %.6f percent\n", s.sky_texture_percent);
        const bool orthographic = s.projection == ray_projection::orthographic;
        log.write_message("\tProjection: %s\n", orthographic ? "orthographic" : "default");
        if (orthographic) log.write_message("\t\tOrthographic zoom: %.6f\n", s.orthographic_width);
        log.write_message("\tSmooth surface normals: %s\n", s.smooth_normals ? "TRUE" : "FALSE");
        log.write_message("\tNormals comp method: %d\n", static_cast<int>(s.normal_method));
    }

    raytracer_settings& settings_;
    // A copy taken when the dialog opens. The combos' values are indexes into it, so it must not
    // be reordered or shortened while the dialog is up.
    std::vector<shader_choice> shaders_;
    std::vector<cell> cells_;
    bool orthographic_ = false;
};

}  // namespace

// The settings can already be changed when this throws, because attach, the shaders' own dialogs
// and the mask dialog write to them directly.
void run_raytrace_dialog(raytracer_settings& settings, bool colorizer_mode) {
    raytrace_dialog dialog(settings, colorizer_mode);
    dialog.run();
}

}  // namespace mesaform
