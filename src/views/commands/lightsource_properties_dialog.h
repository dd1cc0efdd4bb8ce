// Where the light of each pane stands, and its colour and brightness. A position can be typed in scene coordinates
// or, once the group's choice says "document", as a ground position and an elevation of the document.
#pragma once

#include <functional>

#include "foundation/color/color.h"
#include "ui/dialogs/rugged_dialog.h"
#include "views/commands/position_fields.h"

namespace quorin {
class check_field;
}

namespace mesaform {

class doc_state;
class view;

class lightsource_properties_dialog : public quorin::CRuggedDialog {
public:
    const doc_state* document = nullptr;  // converts document units; none without a document
    const view* shown = nullptr;
    position_fields map;
    position_fields scene;
    bool sync = false;  // the scene light follows the map light
    bool sync_enabled = true;
    quorin::_RGBcolor color{1, 1, 1};
    float brightness = 100;  // percent
    bool applied = false;

    // Runs after "Apply" has stored the fields.
    std::function<void(lightsource_properties_dialog&)> on_apply;

    lightsource_properties_dialog(const doc_state* document, const view* shown);

private:
    void add_group(quorin::dialog_form& part, position_fields& group, bool is_scene);
    void apply();

    quorin::check_field* sync_box_ = nullptr;
};

}  // namespace mesaform
