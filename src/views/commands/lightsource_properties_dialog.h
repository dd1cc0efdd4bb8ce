// Where the light of each pane stands, and its colour and brightness. A position can be typed in scene coordinates
// or, once the group's choice says "document", as a ground position and an elevation of the document.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "foundation/color/color.h"
#include "foundation/geometry/vector.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {
class check_field;
class choice_field;
class text_field;
}  // namespace quorin

namespace mesaform {

class doc_state;
class view;

class lightsource_properties_dialog : public quorin::CRuggedDialog {
public:
    struct light_group {
        quorin::FVector position;
        int units = 0;  // 0 scene, 1 document
        std::array<std::string, 3> texts;
        std::array<std::string, 3> other_texts;  // of the unit choice that is not shown
        std::array<quorin::text_field*, 3> edits{};
        quorin::choice_field* choice = nullptr;
    };

    const doc_state* document = nullptr;  // converts document units; none without a document
    const view* shown = nullptr;
    light_group map;
    light_group scene;
    bool sync = false;  // the scene light follows the map light
    bool sync_enabled = true;
    quorin::_RGBcolor color{1, 1, 1};
    float brightness = 100;  // percent
    bool applied = false;

    // Runs after "Apply" has stored the fields.
    std::function<void(lightsource_properties_dialog&)> on_apply;

    lightsource_properties_dialog(const doc_state* document, const view* shown);

private:
    void add_group(quorin::dialog_form& part, light_group& group, bool is_scene);
    void choose_units(light_group& group);
    quorin::FVector read_position(const light_group& group) const;
    void apply();

    quorin::check_field* sync_box_ = nullptr;
};

}  // namespace mesaform
