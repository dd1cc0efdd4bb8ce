/*
 * Edits a camera's position, aim, roll and field of view through form fields, and moves the view's
 * camera on "Apply". Loading the form shows the positions that the opener put in and notes the
 * camera's orientation; saving it reads the positions back. OK does not move the camera here: the
 * opener does that from the public fields, and looks at applied to know whether a cancel has
 * something to undo.
 */
#include "views/commands/camera_dialog.h"

#include "ui/forms/dialog_form.h"
#include "ui/forms/fields.h"
#include "views/view.h"

namespace mesaform {

camera_dialog::camera_dialog(const doc_state* document, view& shown)
    : CRuggedDialog("Camera Properties", "viewing/camera.htm"), document_(document), view_(shown) {
    quorin::dialog_form& place = form().add_group("Location");
    location.add_to(place, place, "Place ca&mera at these", [] { return true; });

    quorin::dialog_form& direction = form().add_group("Direction");
    quorin::dialog_form& line = direction.add_row();
    aim_box_ = &line.add_check("&Aim camera at these", aim, {.log_name = "m_bAim"});
    // Asks the check box itself rather than aim, so the aim fields can follow a click before the
    // values are saved.
    const auto aiming = [this] { return aim_box_->value(); };
    aim_point.add_to(aim_box_->beside(), direction, "", aiming);
    direction.add_real("&Roll:", roll,
                       {.min = -180, .max = 180, .suffix = "degrees counterclockwise", .log_name = "m_fRoll"});

    quorin::dialog_form& lens = form().add_row();
    lens.add_real("&Field of view:", fov,
                  {.min = 10, .max = 180, .suffix = "degrees horizontal", .log_name = "m_fFOV"});
    lens.add_picture("camera");

    add_button("A&pply", [this] { apply(); });

    form().on_load([this] {
        location.show_position();
        aim_point.show_position();
        pose_orientation_ = view_.camera.orientation;
    });
    form().on_save([this] {
        location.position = location.read(document_, &view_);
        aim_point.position = aim_point.read(document_, &view_);
    });
}

// Refused values leave the camera where it is. The order matters: look_at starts from the new
// position, and the roll comes last because aiming sets the direction anew. A roll of 10 applied
// twice gives 10 degrees, not 20.
void camera_dialog::apply() {
    if (!save_values()) return;
    // From the pose that the dialog opened with, so that repeated Applies do not add up their rolls.
    quorin::camera placed = view_.camera;
    placed.orientation = pose_orientation_;
    placed.position = location.position;
    placed.fov = fov;
    if (aim) placed.look_at(aim_point.position);
    placed.roll(roll);
    view_.camera.assign(placed);
    view_.redraw_panes();
    applied = true;
}

}  // namespace mesaform
