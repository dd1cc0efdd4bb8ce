// The scene pane's life, its settings, and what it does when something that it shows has changed.
#include "views/scene/scene_pane.h"

#include "document/doc.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "images/textures/shared_bitmap_system.h"
#include "platform/opengl/gl_context.h"
#include "scene/base_shapes/dialogs/hf_uv_map_dialog.h"
#include "settings/prefs.h"
#include "ui/idle.h"
#include "ui/status/status_busy_scope.h"
#include "views/appearance/rendition_styles_property_sheet.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr int resize_pause_ms = 200;  // the window system does not say when a drag of the frame ends

}  // namespace

// The geometry is built from *base_shape_, so base_shape_ has to be declared before geometry_ in
// the class: members are initialised in the order of declaration, not of this list.
scene_pane::scene_pane(view& owner)
    : heightfield_display(owner),
      base_shape_(make_hf_uv_map(uv_map_kind::flat)),
      geometry_(document().hf, *base_shape_),
      key_navigator_(preferences().navigation_keys, owner.camera) {
    setObjectName("scene");
    aspects = preferences().normal_style;

    shared_bitmaps().forget_textures();  // a new context becomes the current one
    gl_ = create_gl_context();

    surface().on_paint = [this](const pixel_rect&) { paint(); };
    surface().on_resize = [this](int_size size) { resized(size); };

    resize_timer_.setSingleShot(true);
    resize_timer_.setInterval(resize_pause_ms);
    resize_timer_.callOnTimeout([this] {
        // The exchange clears the flag as it reads it, so a drag ends in one redraw, and a timeout
        // without a drag does nothing.
        if (std::exchange(resizing_interactively_, false)) redraw();
    });
    flight_timer_.setSingleShot(true);
    // The timer does no flight work itself: it asks for an idle pass, which comes back through
    // on_notify as idle_event::pass and runs OnIdle.
    flight_timer_.callOnTimeout(request_idle_pass);

    // The shape gets its size before the pane starts listening, so that a notification already
    // finds it fitted to the heightfield.
    fit_base_shape();
    for (notifier* source : watched()) source->add_listener(this);
    for (notifier* source : scanline_cache_sources()) source->add_listener(&scanline_cache_);
}

scene_pane::~scene_pane() {
    // Both listeners are taken off while the members still exist: scanline_cache_ and
    // key_navigator_ are destroyed only after this body. The sources in the document must still be
    // alive here.
    for (notifier* source : scanline_cache_sources()) source->remove_listener(&scanline_cache_);
    for (notifier* source : watched()) source->remove_listener(this);
    // When another context is current, the shared textures are left alone.
    if (gl_->is_current()) shared_bitmaps().forget_textures();
}

// The constructor and the destructor both walk this list, so a notifier added here is registered
// and released alike. It must give the same notifiers both times.
std::vector<notifier*> scene_pane::watched() {
    doc& shown = document();
    return {&idle_notifier(), &shown, &shown.hf, &shown.water, &shown.selection, &shown.markers, &key_navigator_};
}

// The pane is itself a source, because the cache drops its picture on the pane's resized and
// camera_moved events.
std::vector<notifier*> scene_pane::scanline_cache_sources() {
    doc& shown = document();
    return {this, &shown.hf, &shown.water};
}

// ---- The light ----

void scene_pane::set_light_position(const FVector& position) {
    // The position is kept twice: the copy in the aspects places the drawn light, while
    // configure_shading takes light_position_ whichever style it is given.
    aspects.objects.light_position = light_position_ = position;
    redraw();
}

// Moving the light can matter even in a picture that OpenGL does not light, since the light itself
// may be shown. With own_style false, the document's navigation appearance is judged instead.
bool scene_pane::light_affects_picture(bool own_style) const {
    const view_aspects& style = own_style ? aspects : document().nav_appearance;
    return lit_by_opengl(style) || style.objects.shown.light;
}

void scene_pane::configure_shading(shading_options& options, const view_aspects* style) const {
    // A null style stands for the pane's own aspects.
    if (!style) style = &aspects;
    const hf_view_aspects& hf = style->objects.hf;
    const solid_aspects& solid = style->general.solid;

    // The style may ask for a texture when the view has no image; both are needed.
    options.use_texture = hf.tx && owner().hf_vis.texture.image();
    options.texture_opacity = hf.usetxo ? hf.txo : 1;
    options.tint_under_water = false;

    // Where OpenGL does the lighting, the shading adds none, so that the light is not applied
    // twice.
    options.lighting_quality = lit_by_opengl(*style) ? lighting_level::none : solid.lighting;
    options.light_by_normal = false;
    options.light_position = light_position_;
    options.shadows = solid.shadows;
    options.shadow_brightness = solid.shadowbr;

    // While a selection floats, the mask is not shown, whatever the style says.
    options.show_mask = hf.showmask && !document().has_floating_selection();
    options.selected_brightness = hf.maskbri;
    options.unselected_brightness = hf.maskbro;
}

// ---- The base shape ----

hf_uv_map& scene_pane::base_shape() const {
    return *base_shape_;
}

shaped_surface& scene_pane::geometry() const {
    return geometry_;
}

// The size and the georeference change only with an edit that replaces the heightfield, or with a file read.
void scene_pane::fit_base_shape() {
    const doc& shown = document();
    base_shape_->set_size(shown.hf.width(), shown.hf.breadth(), shown.coordsys());
}

// The shape must not be null, as it is dereferenced at once. The old shape is destroyed by the
// assignment, which ends references obtained from base_shape(). The new one is sized before the
// geometry receives it, and the redraw comes last so that it sees both.
void scene_pane::set_base_shape(std::unique_ptr<hf_uv_map> shape) {
    base_shape_ = std::move(shape);
    fit_base_shape();
    geometry_.set_shape(*base_shape_);
    redraw();
}

void scene_pane::edit_base_shape() {
    // The dialog works on a clone, so a repaint while it is open still uses the old shape.
    std::unique_ptr<hf_uv_map> shape = base_shape_->clone();
    hf_uv_map_dialog(shape).run();
    // The map pane's light lies over the flat grid, which another shape no longer is.
    if (shape->kind() != uv_map_kind::flat) owner().lights_linked = false;
    set_base_shape(std::move(shape));
}

std::optional<FVector> scene_pane::camera_target() const {
    return geometry().camera_looks_at_hf(owner().camera);
}

// ---- As one of the view's panes ----

std::span<const overlay_option> scene_pane::panel_options() const {
    using enum overlay_option;
    // Static, because the returned span only points at the array and outlives the call.
    static constexpr overlay_option options[] = {solid,
                                                 markers,
                                                 texture,
                                                 water,
                                                 light,
                                                 texture_transparency,
                                                 water_transparency,
                                                 reference_shapes,
                                                 mask,
                                                 no_lighting,
                                                 quick_lighting,
                                                 good_lighting,
                                                 better_lighting,
                                                 best_lighting,
                                                 shadows};
    return options;
}

std::string_view scene_pane::panel_hint() const {
    return "Click buttons to change scene appearance";
}

void scene_pane::edit_appearance() {
    edit_scene_appearance(owner());
}

void scene_pane::appearance_changed(display_change change) {
    // A change that is only stored alters nothing on screen, so neither the redraw nor the base
    // class's handling runs.
    if (change == display_change::store_only) return;
    redraw();
    heightfield_display::appearance_changed(change);
}

void scene_pane::set_active(bool active) {
    // A redraw still owed to a flight is dropped when the pane stops being active.
    if (!active) flight_redraw_pending_ = false;
}

void scene_pane::append_properties(std::string& text) const {
    const int_size size = picture_size();
    // The temporary strings live until the end of the full statement, so their c_str() pointers
    // stay valid during the call.
    append_format(text, "Pane size:\t%s x %s pixels\r\n", format_number(size.width, 0, ',').c_str(),
                  format_number(size.height, 0, ',').c_str());
    append_format(text, "Showing water:\t%s\r\n", yes_no_text(water_do()));
    // Opacity is held as a fraction: 0.25 is listed as 25%.
    append_format(text, "Water opacity:\t%d%%\r\n", round_to_int(water_opacity() * 100));
    append_format(text, "Selection visible:\t%s\r\n", yes_no_text(hf_do_mask()));
    append_format(text, "Texture opacity:\t%d%%\r\n", round_to_int(hf_tx_opacity() * 100));
    append_format(text, "Depth map present:\t%s\r\n", yes_no_text(false));
    text.append("Base shaping:\t").append(base_shape_->display_name()).append("\r\n");
    text.append("Memory usage:\r\n");
    append_format(text, "    Bounding slabs:\t%s\r\n", format_byte_count(geometry_.slab_memory(), 0, 2, ',').c_str());
}

// Events of all the watched notifiers arrive here, and the code decides what param means. Cached
// results are invalidated before a redraw is requested, so that it cannot reuse them. Codes
// without a case go to the base class.
void scene_pane::on_notify(int code, void* param) {
    const auto redraw_if = [this](bool is_shown) {
        if (is_shown) redraw();
    };
    switch (code) {
        case event_code(mask_event::selection_changed): return redraw_if(hf_do_mask());
        case event_code(texdrape_event::changed):
            // The param tells whose texture changed: the water's counts only while both water and
            // its texture are shown, and another is taken for the heightfield's.
            return redraw_if(param == &owner().water_vis.texture ? water_do() && water_do_tx() : hf_do_tx());
        case event_code(markerset_event::changed): return redraw_if(markers_do());
        case event_code(water_event::changed):
            // A hitmap traced without water does not depend on it and stays valid. Whether to
            // redraw is a separate question, decided by whether water is shown now.
            if (hitmap.water) hitmap.invalidate();
            return redraw_if(water_do());
        case event_code(heightfield_event::changed):
            hitmap.invalidate();
            redraw();
            return readout_follows_the_ground();

        case event_code(heightfield_event::area_changed):
            hitmap.invalidate();
            // The param is the changed rectangle, and null means the whole grid, so a small edit
            // costs only the slabs it touches. This case asks for no redraw itself.
            geometry_.invalidate_slabs(param ? optional_rect(*static_cast<const int_rect*>(param)) : whole_grid);
            return readout_follows_the_ground();

        case event_code(doc_event::resized):
        case event_code(doc_event::replaced):
            // The shape is refitted first, so that slabs rebuilt after the invalidation measure
            // the new size.
            fit_base_shape();
            hitmap.invalidate();
            geometry_.invalidate_slabs();  // a base shape may take its measures from the georeference
            return redraw();

        case event_code(doc_event::repaint_now): {
            const status_busy_scope busy("Rendering scene...");
            // The update runs before busy is destroyed, so the status message stays up for the
            // whole rendering.
            return surface().update_window();
        }

        case event_code(key_navigator_event::flight_step): return update_camera({.keep_above_ground = true});
        case event_code(key_navigator_event::flight_ended): return flight_ended();
        case event_code(idle_event::pass): return OnIdle();
        default: return heightfield_display::on_notify(code, param);
    }
}

}  // namespace mesaform
