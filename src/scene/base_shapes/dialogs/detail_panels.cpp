// The controls with which each base shape fills the "Details" frame of the base shape dialog.

#include <cmath>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/angles.h"
#include "foundation/text/number_text.h"
#include "platform/input/input_gate.h"
#include "scene/base_shapes/curved_maps.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "scene/base_shapes/lathe_map.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/forms/dialog_form.h"
#include "ui/forms/path_fields.h"

namespace quorin {
namespace {

constexpr int shown_decimals = 4;
constexpr int box_width = 10;

}  // namespace

// A text box rather than a number field: a shape that the user only passes by must not refuse what was typed.
void hf_uv_map::add_field(dialog_form& form, const parameter& item) {
    using enum parameter::unit;
    const auto shown_text = [item] {
        const double value = item.measured_as == plain ? *item.value : to_degrees(double{*item.value});
        return format_number(item.measured_as == colatitude ? 90 - value : value, shown_decimals);
    };
    const auto take_text = [item, shown_text](const std::string& text) {
        if (text == shown_text()) return;  // keeps the digits that are not shown
        const double typed = parse_double(text);
        const double value = item.measured_as == colatitude ? 90 - typed : typed;
        *item.value = static_cast<float>(item.measured_as == plain ? value : to_radians(value));
    };
    // What a parameter cannot hold would be kept and drawn: a number beyond the range of a float.
    const auto fits = [](const std::string& text) {
        if (!std::isfinite(static_cast<float>(parse_double(text)))) throw text_error("Please enter a number.");
    };
    form.add_text(item.label, {shown_text, take_text},
                  {.width = box_width, .suffix = item.measured_as == plain ? "" : "degrees"})
        .must_read(fits);
}

void hf_uv_map::build_panel(dialog_form& form) {
    for (const parameter& item : parameters()) add_field(form, item);
}

void sphere_section_hf_uv_map::build_panel(dialog_form& form) {
    hf_uv_map::build_panel(form);
    add_field(form, {.label = "North:", .value = &north_colatitude, .measured_as = parameter::unit::colatitude});
    add_field(form, {.label = "South:", .value = &south_colatitude, .measured_as = parameter::unit::colatitude});
}

void lathe_hf_uv_map::build_panel(dialog_form& form) {
    dialog_form& row = form.add_row();
    row.add_button("Load Spline...", [this, &form] {
        choose_profile();
        form.refresh_items();
    });
    add_path_label(row, "", [this] { return profile_file.str(); }).named("Spline file");
    hf_uv_map::build_panel(form);
}

void lathe_hf_uv_map::choose_profile() {
    const file_dialog_options options{
        .filter = "Quorin Scrivo files (*.vec)|*.vec|Adobe Illustrator files (*.ai)|*.ai||",
        .default_extension = "vec",
    };
    if (const auto path = nice_file_dialog(options, "*.vec").run()) {
        discard_mouse_messages();
        load_profile(*path);
    }
}

}  // namespace quorin
