// From the heightfield to the window: recolouring, composing and showing what is dirty.
#include <algorithm>
#include <utility>

#include "document/doc.h"
#include "foundation/system/clocks.h"
#include "heightfield/surface/normals.h"
#include "settings/prefs.h"
#include "ui/cursors.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_coloring.h"
#include "views/map/map_pane.h"
#include "views/map/overlays/map_overlays.h"
#include "views/map/overlays/pointer_feedback.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::int_rect;
using quorin::pixel_rect;

constexpr std::size_t most_heixels_without_hourglass = 3000;  // when they cast shadows

quorin::vsync_clock map_redraw_clock;

// Asked only for levels above quick, which prepare_heightfield_for_drawing sees to; here quick
// would get eight triangles.
quorin::normal_method normal_method_for(lighting_level level) {
    if (level == lighting_level::good) return quorin::normal_method::one_triangle;
    if (level == lighting_level::better) return quorin::normal_method::four_triangles;
    return quorin::normal_method::eight_triangles;
}

}  // namespace

// ---- Invalidating ----

void map_pane::invalidate_heixels(pane_area area) {
    // The map bitmap, the composite and the window are three layers, each made from the one
    // before. A change of colours has to dirty all three, a change of overlays only the last two.
    // No area means the whole pane.
    map_bitmap_.invalidate(area.value_or(pane_bounds()));
    invalidate_pixels(area);
}

void map_pane::invalidate_pixels(pane_area area) {
    composite_.invalidate(area.value_or(pane_bounds()));
    surface().invalidate(area.value_or(pane_bounds()));
}

// A heixel's shade depends on its neighbours too.
void map_pane::invalidate_grid_area(const int_rect& heixels) {
    invalidate_heixels(pixels_showing(heixels.inflated(always_render_ ? 2 : 1)));
}

// Any change may move the range, which all colours depend on, or cast a shadow far away. A stroke cannot wait for that.
void map_pane::on_area_changed(const int_rect* heixels) {
    if (!heixels || !is_brushing()) return invalidate_heixels();
    invalidate_grid_area(*heixels);
    // Has catch_up_with_stroke colour the whole map once the stroke is over.
    stroke_unfinished_ = true;
}

void map_pane::catch_up_with_stroke() {
    // Nothing is caught up until the stroke ends. Each flag is cleared as it is read, so the full
    // repaint is asked for once.
    if (is_brushing()) return;
    if (std::exchange(stroke_unfinished_, false)) invalidate_heixels();
    if (std::exchange(overlays_withheld_, false)) invalidate_pixels();
}

void map_pane::refresh_brush_dab(int column, int row) {
    const pointer_tool* brush = active_tool();
    // Half the brush, rounded up: size 5 reaches 3 heixels each way, size 4 reaches 2.
    const int reach = brush ? (brush->brush_size() + 1) / 2 : 0;
    invalidate_grid_area(int_rect{column, row, column, row}.inflated(reach));
    stroke_unfinished_ = true;
    // Dabs that come too soon are only marked dirty; their areas gather until a later one is due
    // or something else paints.
    if (!map_redraw_clock.due()) return;

    paint();
    if (document().hf.extents().contains(column, row)) show_dab_in_scene(brush, {column, row});
    map_redraw_clock.restart();  // or after a slow scene, every dab would be due
}

// With the brush's reticle there, if the scene shows one.
void map_pane::show_dab_in_scene(const pointer_tool* brush, quorin::int_point heixel) {
    scene_pane& scene = owner().scene();
    if (brush && document().edit_appearance.objects.shown.brush_reticle) return scene.draw_tool_outline(brush, heixel);
    scene.render_direct();
    scene.read_pixels();
}

// ---- Showing ----

void map_pane::paint() {
    if (!composite_.is_created()) return;
    surface().present(update_window_image());
    surface().validate();
}

void map_pane::redraw() {
    invalidate_heixels();
    paint();
}

// A failure leaves the bitmaps dirty for the next try. Reporting it would only ask for another paint.
void map_pane::on_surface_paint(const pixel_rect& area) {
    // Makes the composing take in the asked area even if nothing else is dirty. When the update
    // covered a different area, that one is presented as well.
    composite_.invalidate(area);
    try {
        if (const pixel_rect shown = update_window_image(); shown != area) surface().present(shown);
    } catch (...) {
    }
}

pixel_rect map_pane::update_window_image() {
    catch_up_with_stroke();
    recolor_map();
    // Read after recolor_map(), which dirties more when the sky has changed.
    const pixel_rect area = composite_.dirty();
    if (!area.is_empty()) {
        compose(area);
        surface().window_image().dc().blit(area.top_left(), composite_, area);
    }
    composite_.clear_dirty();
    return area;
}

quorin::dib_pane& map_pane::composite() {
    // After a partial compose, the whole is composed again before the composite is handed out.
    if (composite_smeared_) compose(pane_bounds());
    return composite_;
}

void map_pane::draw_now() {
    quorin::current_device_context(surface()).blit({0, 0}, composite());
    recolor_map();
    compose(pane_bounds());
    composite_.clear_dirty();
}

void map_pane::compose(const pixel_rect& area) {
    quorin::drawing_context dc(composite_);
    dc.blit(area.top_left(), map_bitmap_, area);
    composite_smeared_ = area != pane_bounds();
    if (is_brushing()) {
        // Overlays are left out during a stroke, and this flag has catch_up_with_stroke bring them
        // back afterwards.
        overlays_withheld_ = true;
        return;
    }

    dc.set_clip(area);
    overlays_->draw(dc);
    const pointer_feedback feedback(*this, active_tool());
    feedback.draw(dc);
    // Added up over partial composes, so that move_pointer_feedback can later erase whatever was
    // drawn.
    feedback_area_ = feedback_area_.united(feedback.area());
}

// ---- Colouring ----

void map_pane::recolor_map() {
    // The map lies on the scene's sky, and nobody tells it when that changes.
    const quorin::packed_color sky = owner().scene().aspects.objects.background.sky.to_colorref();
    // Comes before the dirty test, so that a new sky is coloured in this same pass.
    if (std::exchange(background_, sky) != sky) invalidate_heixels();

    if (!map_bitmap_.is_clean()) color_map(map_bitmap_.dirty(), always_render_);
}

void map_pane::keep_rendered_picture(const quorin::dib& picture) {
    if (!map_bitmap_.is_created()) return;
    recolor_map();  // what was waiting to be coloured would be coloured over the picture
    map_bitmap_.dc().blit({0, 0}, picture);
    // Marks the picture as current, so it stays until something invalidates the heixels.
    map_bitmap_.clear_dirty();
    invalidate_pixels();
    update_window_image();
    surface().validate();
    surface().present();
}

// Smooth for this once, whatever always_render_ says. Only the pixels are invalidated, because
// dirtying the heixels would have recolor_map colour over the result.
void map_pane::render_map() {
    const quorin::wait_cursor hourglass;
    color_map(pane_bounds(), true);
    invalidate_pixels();
}

void map_pane::color_map(const pixel_rect& area, bool each_pixel) {
    const quorin::heightfield& hf = document().hf;
    // Returns with the bitmap still dirty, so the colouring is tried again at a later paint.
    if (!hf.has_elevations()) return;

    if (!area.is_empty()) {
        const quorin::wait_cursor hourglass(shadows() && !is_brushing() &&
                                            visible_grid_rect(area).cell_count() > most_heixels_without_hourglass);
        hf_shading_context shading(owner());
        get_draw_settings(shading);
        shading.begin();
        const map_coloring coloring{hf, *this, shading, background_};
        if (each_pixel) {
            coloring.color_surface(map_bitmap_, area);
        } else {
            coloring.color_heixels(map_bitmap_, area);
        }
    }
    // Clears the bitmap's whole dirty area, so the area passed in has to cover it: recolor_map
    // passes the dirty part itself, render_map the whole pane.
    map_bitmap_.clear_dirty();
    overlays_->marquee.mark_for_recompute();
}

void map_pane::set_always_render(bool on) {
    always_render_ = on;
    invalidate_heixels();
}

void map_pane::get_draw_settings(shading_options& context) const {
    const view& shown = owner();
    // Combined with what is already there, so a caller that has switched the texture off
    // beforehand keeps it off. The other settings here are overwritten.
    context.use_texture = context.use_texture && hf_do_tx();
    context.texture_opacity = effective_tx_opacity();

    context.tint_under_water = water_do();
    context.use_water_opacity = effective_water_opacity() != 1;
    context.water_opacity = water_opacity();
    context.use_water_texture = water_do_tx() && shown.water_vis.texture.image();
    context.water_color = aspects.objects.water.c;

    context.lighting_quality = lighting();
    context.light_by_normal = lighting() > lighting_level::quick;
    context.light_position = light_position_;
    context.light_color = shown.light_color * shown.light_tint;
    context.shadows = shadows();
    context.shadow_brightness = shadow_brightness();

    // No mask is shown while the selection floats, even if masks are switched on.
    context.show_mask = hf_do_mask() && !document().selection.is_floating();
    context.unselected_brightness = aspects.objects.hf.maskbro;
    context.selected_brightness = aspects.objects.hf.maskbri;
}

void map_pane::prepare_heightfield_for_drawing() {
    quorin::heightfield& hf = document().hf;
    if (!preferences().cache_normals) return invalidate_normals_cache(hf);

    const int_rect visible = visible_grid_rect(pane_bounds());
    // Up to quick, get_draw_settings does not light by normals, so there is nothing to prepare.
    if (lighting() <= lighting_level::quick || !visible.has_cells()) return;
    set_normal_comp_method(hf, normal_method_for(lighting()));
    // Only the visible part is asked for, so it has to be done again after a zoom. At 1/4, a pixel
    // stands for one heixel in four along each axis, and the denominator passes that coarseness
    // on.
    build_normals_cache(hf, visible, zoom().denominator);
}

}  // namespace mesaform
