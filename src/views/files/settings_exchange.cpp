// Between a view_settings record and a living view.

#include "views/files/view_settings.h"
#include "views/layout/pane_layout.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

void view_settings::take_from(view& source) {
    camera.assign(source.camera);
    lights_linked = source.lights_linked;
    light_color = source.light_color;
    light_tint = source.light_tint;
    shapes_file = source.shapes_file;
    horzlayout = source.panes().arrangement().horzlayout;
    hf_vis = source.hf_vis;
    water_vis = source.water_vis;
    // The record owns its base shape through a unique_ptr, so it takes a clone; the pane keeps its
    // own shape.
    scene = {source.scene().aspects, source.scene().light_position(), source.scene().base_shape().clone()};
    map = {source.map().aspects, source.map().light_position(), source.map().zoom(), source.map().pan()};
}

void view_settings::apply_to(view& target) const {
    target.camera.assign(camera);
    target.lights_linked = lights_linked;
    target.light_color = light_color;
    target.light_tint = light_tint;
    target.hf_vis = hf_vis;
    target.water_vis = water_vis;

    target.scene().aspects = scene.style;
    target.scene().set_light_position(scene.light_position);
    // Cloned again, because this record is const and keeps its shape.
    target.scene().set_base_shape(scene.base_shape->clone());
    target.scene().notify_appearance_changed();

    // Starts from the target's present arrangement, so that changing horzlayout carries the rest
    // of the arrangement over.
    pane_arrangement arrangement = target.panes().arrangement();
    arrangement.horzlayout = horzlayout;
    target.panes().rearrange(arrangement);

    target.map().store_light_position(map.light_position);
    target.map().set_zoom_and_pan(map.zoom, map.pan);
    target.map().set_aspects(map.style);

    target.shapes_file = shapes_file;
    // Must follow the assignment above, since the call takes no path of its own. The redraw comes
    // last, when the other settings are in place.
    target.reload_shapes();
    target.redraw_panes();
}

}  // namespace mesaform
