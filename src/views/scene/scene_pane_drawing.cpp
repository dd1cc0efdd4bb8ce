// How the scene pane's picture gets into its window, and the pointer's overlays on it.
#include <QScopedValueRollback>

#include "document/doc.h"
#include "foundation/numbers/to_int.h"
#include "platform/input/input_gate.h"
#include "platform/opengl/gl_context.h"
#include "views/gdi_objects.h"
#include "views/gl_context_switch.h"
#include "views/scene/scene_objects.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

// A picture needs both a pane that has been laid out and a document with elevations. The
// renderings and draw_cursor return quietly without them, and pick gives no point.
bool scene_pane::has_picture() const {
    return scene_dib_.is_created() && document().hf.has_elevations();
}

void scene_pane::resized(int_size size) {
    // Being laid out before the first rendering is no drag.
    resizing_interactively_ = resize_timer_.isActive() && aspects.general.show_progress;
    // Started only after isActive() has been read above. The first resize of a drag finds the
    // timer idle and is drawn in full; one that comes before the timer runs out counts as part of
    // the drag.
    resize_timer_.start();

    make_gl_context_current(*gl_);
    gl_->resize(size);
    scene_dib_.create(size.width, size.height, 24, row_order::bottom_up);
    hitmap.invalidate();
    scene_dib_.invalidate();
    spin_controller_.set_pane_size(size);
    notify(scene_pane_event::resized, this);
}

// Draws nothing itself: it marks the scene image as out of date and asks for a paint, which then
// finds it unclean. Between before_up and after_up of a tool, suppress_redraw_ can turn the call
// into nothing.
void scene_pane::redraw() {
    if (suppress_redraw_ || !scene_dib_.is_created()) return;
    scene_dib_.invalidate();
    surface().invalidate();
}

void scene_pane::refresh() {
    if (document().post_nav.draw_after) {
        redraw();
    } else {
        render_direct();
    }
}

void scene_pane::paint() {
    // The panes of all views share the current context, so one must not begin in the middle of another.
    static bool painting = false;
    // The paint that is turned away is asked for again, so its picture comes later instead of
    // being lost.
    if (painting) return surface().invalidate();
    const QScopedValueRollback guard(painting, true);

    if (scene_dib_.is_clean()) {
        blit_scene_image();
    } else if (resizing_interactively_) {
        // The flag makes render_direct choose the flight style, and the rollback restores it even
        // if the drawing throws.
        const QScopedValueRollback in_flight_style(navigating, true);
        render_direct();
        // A direct rendering leaves the scene image alone. Reading it back also clears the dirty
        // mark, so a further paint at the same size only copies the image.
        read_pixels();
    } else {
        RenderUsingOpenGL();
        // A drawing that waiting input cut short is done again once that input has been seen to.
        if (aspects.cut_short) quorin::post_when_gate_open(&surface(), [this] { redraw(); });
    }
}

void scene_pane::RenderUsingOpenGL() {
    if (!has_picture()) return;
    // In RenderScene this flag turns on the input gate and the busy status, which render_direct
    // turns off for its own styles. resized() also reads it, to tell whether a resize can belong
    // to a drag.
    aspects.general.show_progress = true;
    render_request request{.view = &owner(), .use_own_style = true, .draw_into_pane = true};
    RenderOpenGLScene(request);
}

void scene_pane::render_direct(const render_callback& callback) {
    if (!has_picture()) return;
    view_aspects& style = navigating ? document().nav_appearance : document().edit_appearance;
    // The style belongs to the document and not to the pane, so camera and size have to be set
    // anew before each drawing.
    aim_style(style, owner().camera, picture_size());
    style.general.show_progress = false;

    make_gl_context_current(*gl_);
    RenderScene({.view = &owner(), .style = &style, .context = gl_.get()}, callback);
    swap_buffers();
}

void scene_pane::read_pixels() {
    if (!scene_dib_.is_created()) return;
    make_gl_context_current(*gl_);
    gl_->read_pixels(scene_dib_);
    scene_dib_.clear_dirty();
}

void scene_pane::swap_buffers() {
    make_gl_context_current(*gl_);
    gl_->swap_buffers(surface());
}

void scene_pane::blit_scene_image() {
    current_device_context(surface()).blit({0, 0}, scene_dib_);
}

void scene_pane::load_camera(const camera& camera) {
    make_gl_context_current(*gl_);
    set_perspective(gl_->size(), camera.fov, aspects.general.nearp, aspects.general.farp);
    camera.apply_to_OpenGL();
}

void scene_pane::setup_projection() {
    load_camera(owner().camera);
}

// pixel_projection is given only the camera's position; field of view and orientation reach it
// through the matrices that load_camera sets, so the loading must come first. Those matrices stay
// in the context afterwards.
pixel_projection scene_pane::picking_projection(const camera* camera) {
    if (!camera) camera = &owner().camera;
    load_camera(*camera);
    return pixel_projection(camera->position);
}

// The heixel must lie within the heightfield, as its elevation is looked up unchecked here; both
// callers test the extents first.
FVector scene_pane::scene_point_of(int_point heixel) const {
    return mirror_z(base_shape().map_scene_point(heixel.x, document().hf.elevation(heixel.x, heixel.y), heixel.y));
}

void scene_pane::draw_tool_outline(const pointer_tool* tool, int_point heixel) {
    const view_aspects& style = document().edit_appearance;
    if (!tool || flight_redraw_pending_ || !style.objects.shown.brush_reticle) return;

    // For any other tool, there is at most a brush's reticle to take away.
    const bool outlined = tool->is_brush_tool() && document().hf.extents().contains(heixel);
    // One drawing is enough to take a reticle away: with outlined false it is not in the list, and
    // make_list clears reticle_drawn, so the next call returns here.
    if (!outlined && !style.reticle_drawn) return;

    if (outlined) {
        reticle_scene_object& reticle = owner().objects().reticle;
        reticle.position = scene_point_of(heixel);
        // The brush size is a diameter: a brush of 9 gets a radius of 4.5.
        reticle.radius = static_cast<float>(tool->brush_size()) / 2;
    }
    // make_list adds the reticle only while this flag is set, so the outline appears in this
    // drawing and in no ordinary one.
    const QScopedValueRollback with_outline(drawing_tool_outline_, outlined);
    const QScopedValueRollback in_editing_style(navigating, false);
    render_direct();
    // The outline thereby becomes part of the scene image, and draw_cursor can restore the window
    // from that image without losing it.
    read_pixels();
}

void scene_pane::draw_cursor(int column, int row, bool erase_first) {
    if (!has_picture() || !document().hf.extents().contains(column, row) || flight_redraw_pending_) return;
    // Comes before the cursor because it may draw the whole window again, which would cover a
    // cursor drawn earlier.
    draw_tool_outline(tools().current_tool(), {column, row});

    const object_view_aspects& style = document().edit_appearance.objects;
    if (!style.shown.cursor) return;
    // The cursor is drawn on the window and not into the scene image, which is why copying that
    // image back removes it.
    if (erase_first) surface().window_image().dc().blit({0, 0}, scene_dib_);

    current_device_context window(surface());
    if (erase_first) window.touch(scene_dib_.bounds());

    const FVector point = scene_point_of({column, row});
    const camera& eye = owner().camera;
    const auto pixel = picking_projection().pixel_of(point);
    // A point behind the eye can project to a valid pixel too, so the cursor is drawn only if the
    // point lies in the direction of view.
    if (!pixel || dot(point - eye.position, eye.orientation.forward) <= 0) return;

    const int side = style.cursor.size;
    const int_point centre{to_int<std::int16_t>(pixel->x), to_int<std::int16_t>(pixel->y)};
    window.set_pen(GDI_objects::black_pen);
    window.set_brush(style.cursor.c.to_colorref());
    // The halves are whole numbers: a side of 5 starts 2 pixels left of and above the centre.
    window.rectangle(pixel_rect::at(centre.x - side / 2, centre.y - side / 2, side, side));
}

}  // namespace mesaform
