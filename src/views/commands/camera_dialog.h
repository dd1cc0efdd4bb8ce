// Places the camera of a view by numbers: where it stands, where it looks if it is aimed, its roll and its field of
// view. "Apply" moves the camera at once, each time from the pose that it had when the dialog opened.
#pragma once

#include "foundation/geometry/matrix.h"
#include "ui/dialogs/rugged_dialog.h"
#include "views/commands/position_fields.h"

namespace quorin {
class check_field;
}

namespace mesaform {

class doc_state;
class view;

class camera_dialog : public quorin::CRuggedDialog {
public:
    position_fields location;
    position_fields aim_point;
    bool aim = false;
    float roll = 0;  // degrees counterclockwise
    float fov = 50;  // degrees horizontal
    bool applied = false;

    camera_dialog(const doc_state* document, view& shown);

private:
    void apply();

    const doc_state* document_;
    view& view_;
    quorin::CFMatrix pose_orientation_;  // as the camera was when the dialog opened
    quorin::check_field* aim_box_ = nullptr;
};

}  // namespace mesaform
