/*
 * Turns the base class's surface points and normals into scene coordinates, and colours points
 * through a shading context that exists only between begin and end.
 */
#include "views/shading/scene_hf_geom.h"

#include "document/doc.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

scene_hf_geom::scene_hf_geom(view& shown) : hf_geometry_obtainer(shown.document().hf), view_(shown) {}

void scene_hf_geom::obtain(quorin::FPoint uv, quorin::FVector* point, quorin::FVector* normal) const {
    hf_geometry_obtainer::obtain(uv, point, normal);
    if (point) *point = view_.grid_to_scene(*point);
    if (normal) normal->z = -normal->z;
}

void scene_hf_geom::color_at(const quorin::FVector& point, quorin::_RGBcolor& color) {
    // Outside begin and end the caller's colour stays as it is.
    if (shading_) color = shading_->shade_point(view_.scene_to_grid(point));
}

void scene_hf_geom::begin() {
    hf_shading_context& shading = shading_.emplace(view_);
    view_.scene().configure_shading(shading);
    // Comes after configure_shading, to override whatever level that chose, and before begin,
    // which reads it.
    shading.lighting_quality = lighting_level::none;
    shading.begin();
}

}  // namespace mesaform
