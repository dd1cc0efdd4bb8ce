/*
 * Builds three position edits and turns their texts into a point of the scene. Changing the choice
 * of units swaps each text with the one last typed under the other units, and reading interprets
 * the texts by the units then in force. add_to must run first, since filling and swapping go
 * through the edits it remembers.
 */
#include "views/commands/position_fields.h"

#include <cmath>
#include <limits>

#include "document/doc_state.h"
#include "foundation/text/number_text.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"
#include "ui/forms/choice_field.h"
#include "ui/forms/dialog_form.h"
#include "ui/forms/fields.h"
#include "views/view.h"

namespace mesaform {
namespace {

constexpr int scene_units = 0;
constexpr int document_units = 1;

// A point of the scene, or a ground position (two edits) and an altitude.
constexpr std::array<const char*, 3> scene_labels{"X:", "Y:", "Z:"};
// In document units the slots are not the axes: slot 1 is the second half of the ground position,
// and the altitude comes last.
constexpr std::array<const char*, 3> document_labels{"Position:", "", "Altitude:"};

constexpr std::array<float quorin::FVector::*, 3> axes{&quorin::FVector::x, &quorin::FVector::y, &quorin::FVector::z};

float scene_coordinate(const quorin::text_field& edit, const std::string& text) {
    const auto number = quorin::scan_number(text);
    // Trailing blanks are allowed, so "12 " passes and "12 m" does not. A value such as 1e39 is a
    // number but too large for a float.
    const bool whole_text = number && text.find_first_not_of(" \t", number->length) == std::string::npos;
    // A light or a camera at "inf" would leave the scene nothing to show.
    const bool fits = whole_text && std::abs(number->value) <= std::numeric_limits<float>::max();
    if (!fits) edit.fail("Please enter a number.");
    return static_cast<float>(number->value);
}

}  // namespace

void position_fields::add_to(quorin::dialog_form& line, quorin::dialog_form& part, std::string_view label,
                             std::function<bool()> enabled) {
    choice = &line.add_choice(label, units,
                              {quorin::choice("scene", scene_units), quorin::choice("document", document_units)},
                              {.suffix = "coordinates:"});
    // The callback holds this object's address, so the object must stay in place while the form is
    // in use.
    choice->on_change([this] { choose_units(); });
    choice->enabled_when(enabled);

    quorin::dialog_form* row = &part.add_row();
    for (int axis = 0; axis < 3; ++axis) {
        quorin::text_field& edit = row->add_text(scene_labels[axis], texts_[axis], {.width = 10});
        edit.enabled_when(enabled);
        if (axis == 1) edit.named("Y");  // also while it goes without a label
        edits_[axis] = &edit;
        row = &edit.beside();
    }
}

void position_fields::show_position() {
    for (int axis = 0; axis < 3; ++axis) edits_[axis]->set_value(quorin::format_number(position.*axes[axis], 4));
}

// After "5" is typed in scene units, choosing document shows the text kept for it, at first none;
// choosing scene again brings "5" back.
void position_fields::choose_units() {
    for (int axis = 0; axis < 3; ++axis) {
        std::string typed = edits_[axis]->value();
        edits_[axis]->set_value(other_texts_[axis]);
        other_texts_[axis] = std::move(typed);
    }
    const auto& labels = choice->value() == document_units ? document_labels : scene_labels;
    for (int axis = 0; axis < 3; ++axis) edits_[axis]->set_label(labels[axis]);
}

quorin::FVector position_fields::read(const doc_state* document, const view* shown) const {
    // Without a document or a view there is nothing to convert with, so the texts are then read as
    // scene coordinates whatever the units.
    if (units == scene_units || !document || !shown) {
        quorin::FVector point;
        for (int axis = 0; axis < 3; ++axis) point.*axes[axis] = scene_coordinate(*edits_[axis], texts_[axis]);
        return point;
    }
    const quorin::heightfield_coordsys* system = document->coordsys();
    const double column = ground_measure(texts_[0], system).to_pixel_position(quorin::ground_axis::x);
    const double row = ground_measure(texts_[1], system).to_pixel_position(quorin::ground_axis::z);
    const double raw = elev_measure(texts_[2], document->elevation_mapping()).to_raw();
    // The grid point is column, height, row, so the third text, the altitude, goes in the middle.
    return shown->grid_to_scene({static_cast<float>(column), static_cast<float>(raw), static_cast<float>(row)});
}

}  // namespace mesaform
