// "Map Pane Appearance": the display settings of a map pane, or the defaults for new ones, on one page laid out by
// dialog/va_map/va_0_and_1.xml.
#pragma once

#include "settings/styles/view_aspects.h"
#include "ui/dialogs/rugged_dialog.h"
#include "views/appearance/aspect_section.h"

namespace mesaform {

class map_pane;

class map_pane_view_aspects_dialog : public quorin::CRuggedDialog {
public:
    // Works on a copy of `source`, which the opener reads back from `aspects` after OK.
    explicit map_pane_view_aspects_dialog(const view_aspects& source);

    view_aspects aspects;

private:
    void OnInitDialog() override;
    void OnOK() override;

    // Takes the controls' values and checks them; a refusal keeps the dialog open on its field.
    bool take_values();
    void save_file();
    void load_file();

    QWidget* body_;
    aspect_section section_;
};

// The pane's appearance command, also run by a double click on its panel.
void edit_map_appearance(map_pane& map);

}  // namespace mesaform
