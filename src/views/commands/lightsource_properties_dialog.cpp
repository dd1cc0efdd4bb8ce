/*
 * Lays out the two position groups, the link between them and the light's look, and carries
 * positions between fields and members. Loading shows both positions; saving reads them back,
 * converting with the document and view given at construction. "Apply" saves the same way and then
 * hands the dialog to on_apply while it stays open.
 */
#include "views/commands/lightsource_properties_dialog.h"

#include "ui/controls/color_button.h"
#include "ui/forms/dialog_form.h"
#include "ui/forms/fields.h"

namespace mesaform {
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
    look.add_picture("light");

    add_button("&Apply", [this] { apply(); });

    form().on_load([this] {
        map.show_position();
        scene.show_position();
    });
    // The parameters share their names with the members, so this-> makes the callback read the
    // members, which outlive the constructor.
    form().on_save([this] {
        map.position = map.read(this->document, this->shown);
        scene.position = scene.read(this->document, this->shown);
    });
}

void lightsource_properties_dialog::add_group(quorin::dialog_form& part, position_fields& group, bool is_scene) {
    // Evaluated later than it is built: the scene group is added before sync_box_ exists, hence
    // the null test.
    const auto enabled = [this, is_scene] { return !(is_scene && sync_box_ && sync_box_->value()); };
    group.add_to(part, part, is_scene ? "Place &light at these" : "Place light a&t these", enabled);
}

void lightsource_properties_dialog::apply() {
    // If the values cannot be saved, nothing is applied and applied stays as it was.
    if (!save_values()) return;
    if (on_apply) on_apply(*this);
    applied = true;
}

}  // namespace mesaform
