// Chooses the colour map of a view among the definitions of the colour-map files. The first definition runs between
// two colours that the user picks, and that the preferences keep.
#pragma once

#include <vector>

#include "images/color_maps/colormap.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {
class choice_field;
class widget_item;
}  // namespace quorin

namespace mesaform {

class view;

class colormap_dialog : public quorin::CRuggedDialog {
public:
    // The view's own colour map changes with "Apply" and with OK; Cancel puts back what it was. OK without a change
    // ends as Cancel does.
    colormap_dialog(std::vector<quorin::colormap>& definitions, view& shown);

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    quorin::colormap& shown_definition() const;
    void set_ramp();
    void apply();

    std::vector<quorin::colormap>& definitions_;
    view& view_;
    quorin::colormap backup_;
    int chosen_ = 0;
    quorin::_RGBcolor low_;
    quorin::_RGBcolor high_;
    quorin::choice_field* scheme_ = nullptr;
    quorin::widget_item* low_button_ = nullptr;
    quorin::widget_item* high_button_ = nullptr;
};

}  // namespace mesaform
