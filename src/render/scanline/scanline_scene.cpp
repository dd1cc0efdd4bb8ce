// The scanline scene's making and its run, with the eye, light, colours and normals that a rendering sets up around
// it; and where the work of a band lies across the picture, which both passes share out by.
#include "render/scanline/scanline_scene.h"

#include <algorithm>
#include <memory>

#include "document/doc.h"
#include "render/raytracer/render_masks.h"
#include "render/scanline/scanline_band.h"
#include "render/scanline/scanline_settings.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;
using namespace scanline_detail;

namespace {

normal_method normals_for(const scene_pane& pane) {
    const lighting_level level = pane.aspects.general.solid.lighting;
    if (level <= lighting_level::good) return normal_method::one_triangle;
    return level == lighting_level::better ? normal_method::four_triangles : normal_method::eight_triangles;
}

}  // namespace

FVector scanline_eye(const scene_pane& pane) {
    const FVector& camera = pane.owner().camera.position;
    return {camera.x, camera.y, -camera.z};
}

FVector scanline_light(const scene_pane& pane) {
    const view& shown = pane.owner();
    const FVector light = shown.lights_linked ? shown.map().light_position() : pane.light_position();
    return {light.x, light.y, -light.z};
}

void begin_scanline_shading(hf_shading_context& shading, const scene_pane& pane) {
    shading.use_texture = pane.owner().hf_vis.texture.image() && pane.hf_do_tx();
    shading.texture_opacity = pane.effective_tx_opacity();
    shading.lighting_quality = lighting_level::none;
    shading.light_position = pane.light_position();
    shading.begin();
}

scanline_normals_scope::scanline_normals_scope(scene_pane& pane)
    : normal_method_scope(pane.document().hf, normals_for(pane), pane.aspects.general.solid.smoothpolys) {}

scanline_scene::scanline_scene(scene_pane& pane, const scanline_render_settings& settings, const scanline_view& view,
                               const hf_shading_context& shading, masks weights, scanline_target& target)
    : pane_(pane),
      settings_(settings),
      view_(view),
      shading_(shading),
      weights_(weights),
      target_(target),
      hf_(pane.document().hf),
      shape_(pane.base_shape()),
      surface_(pane.geometry()) {
    if (shape_.kind() == uv_map_kind::flat && surface_.shape().kind() == uv_map_kind::flat) flat_.emplace(hf_, shape_);
    random_.seed(0);
}

scanline_scene::~scanline_scene() = default;

// A band holds whatever its last rows left, and every pass fills in what it reads before it reads it.
scanline_scene::band& scanline_scene::reused_band(std::size_t index) {
    std::unique_ptr<band>& kept = bands_[index];
    if (!kept) kept = std::make_unique<band>(hf_.width(), view_.width * view_.scale);
    return *kept;
}

bool scanline_scene::run() {
    if (pane_.water_do()) {
        water_pass(0.5f);
        return terrain_pass(0.5f, 0.5f);
    }
    return terrain_pass(0, 1);
}

// A row's cells that reach a group of columns lie in one span of its cells, whose length stands for their number.
scanline_load scanline_scene::load_of(const band& cells) const {
    std::optional<int_rect> covered;
    for (int k = 0; k < cells.cell_rows; ++k) {
        if (const auto& row = cells.covered[static_cast<std::size_t>(k)])
            covered = covered ? covered->united(*row) : *row;
    }
    scanline_load load;
    if (!covered) {
        load.busy = band::nowhere;
        return load;
    }
    load.busy = reach_of({covered->left, covered->top, covered->right, covered->bottom});
    load.shift = cells.groups.empty() ? 0 : cells.groups.front().shift;
    load.cells_by_group.assign(column_groups::count, 0);
    for (int k = 0; k < cells.cell_rows; ++k) {
        const column_groups& groups = cells.groups[static_cast<std::size_t>(k)];
        for (std::size_t g = 0; g < groups.spans.size(); ++g) {
            const cell_span& span = groups.spans[g];
            if (span.first <= span.last)
                load.cells_by_group[g] += static_cast<std::uint32_t>(span.last - span.first + 1);
        }
    }
    return load;
}

}  // namespace mesaform
