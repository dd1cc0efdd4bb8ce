#include "views/commands/lightsource_properties_dialog.h"

#include "document/doc_state.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"
#include "ui/controls/color_button.h"
#include "ui/forms/choice_field.h"
#include "ui/forms/dialog_form.h"
#include "ui/forms/fields.h"
#include "views/view.h"

namespace mesaform {
namespace {

constexpr int scene_units = 0;
constexpr int document_units = 1;

// The labels of the three edits: a point of the scene, or a ground position and an altitude.
constexpr std::array<const char*, 3> scene_labels{"X:", "Y:", "Z:"};
constexpr std::array<const char*, 3> document_labels{"Position:", "", "Altitude:"};

constexpr std::array<float quorin::FVector::*, 3> axes{&quorin::FVector::x, &quorin::FVector::y, &quorin::FVector::z};

float scene_coordinate(const quorin::text_field& edit, const std::string& text) {
    const auto number = quorin::scan_number(text);
    const bool whole_text = number && text.find_first_not_of(" \t", number->length) == std::string::npos;
    if (!whole_text) edit.fail("Please enter a number.");
    return static_cast<float>(number->value);
}

}  // namespace

lightsource_properties_dialog::lightsource_properties_dialog(const doc_state* document, const view* shown)
    : CRuggedDialog("Lightsource Properties", "viewing/window/light/index.htm"), document(document), shown(shown) {
    add_group(form().add_group("Map Pane"), map, false);
    quorin::dialog_form& scene_part = form().add_group("Scene Pane");
    add_group(scene_part, scene, true);
    sync_box_ = &scene_part.add_check("S&ync with map pane", sync, {.log_name = "m_bSync"});
    sync_box_->enabled_when([this] { return sync_enabled; });

    quorin::dialog_form& look = form().add_row();
    quorin::dialog_form& fields = look.add_section();
    quorin::add_color(fields, "&Color:", color);
    fields.add_real("&Brightness:", brightness, {.min = 0, .max = 1000, .suffix = "%", .log_name = "m_fBrightness"});
    look.add_picture("tools/light");

    add_button("&Apply", [this] { apply(); });

    form().on_load([this] {
        for (light_group* group : {&map, &scene}) {
            for (int axis = 0; axis < 3; ++axis) {
                group->edits[axis]->set_value(quorin::format_text("%g", group->position.*axes[axis]));
            }
        }
    });
    form().on_save([this] {
        map.position = read_position(map);
        scene.position = read_position(scene);
    });
}

void lightsource_properties_dialog::add_group(quorin::dialog_form& part, light_group& group, bool is_scene) {
    const auto follows_map = [this, is_scene] { return is_scene && sync_box_ && sync_box_->value(); };
    group.choice = &part.add_choice(is_scene ? "Place &light at these" : "Place light &at these", group.units,
                                    {quorin::choice("scene", scene_units), quorin::choice("document", document_units)},
                                    {.suffix = "coordinates:"});
    group.choice->on_change([this, &group] { choose_units(group); });
    group.choice->enabled_when([follows_map] { return !follows_map(); });

    quorin::dialog_form* line = &part.add_row();
    for (int axis = 0; axis < 3; ++axis) {
        quorin::text_field& edit = line->add_text(scene_labels[axis], group.texts[axis], {.width = 10});
        edit.enabled_when([follows_map] { return !follows_map(); });
        if (axis == 2) edit.visible_when([&group] { return group.choice->value() == scene_units; });
        group.edits[axis] = &edit;
        line = &edit.beside();
    }
}

void lightsource_properties_dialog::choose_units(light_group& group) {
    // The texts typed for the other units come back; nothing is converted.
    for (int axis = 0; axis < 3; ++axis) {
        std::string typed = group.edits[axis]->value();
        group.edits[axis]->set_value(group.other_texts[axis]);
        group.other_texts[axis] = std::move(typed);
    }
    const auto& labels = group.choice->value() == document_units ? document_labels : scene_labels;
    for (int axis = 0; axis < 3; ++axis) group.edits[axis]->set_label(labels[axis]);
    form().refresh_items();
}

quorin::FVector lightsource_properties_dialog::read_position(const light_group& group) const {
    if (group.units == scene_units || !document || !shown) {
        quorin::FVector point;
        for (int axis = 0; axis < 3; ++axis)
            point.*axes[axis] = scene_coordinate(*group.edits[axis], group.texts[axis]);
        return point;
    }
    // Throws when a text is no measure of the document.
    const quorin::heightfield_coordsys* system = document->coordsys();
    const double column = ground_measure(group.texts[0], system).to_pixel_position(quorin::ground_axis::x);
    const double row = ground_measure(group.texts[1], system).to_pixel_position(quorin::ground_axis::z);
    const double raw = elev_measure(group.texts[2], document->elevation_mapping()).to_raw();
    return shown->grid_to_scene({static_cast<float>(column), static_cast<float>(raw), static_cast<float>(row)});
}

void lightsource_properties_dialog::apply() {
    if (!save_values()) return;
    if (on_apply) on_apply(*this);
    applied = true;
}

}  // namespace mesaform
