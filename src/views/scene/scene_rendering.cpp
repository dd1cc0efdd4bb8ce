/*
 * Draws a view's scene through OpenGL, one scene object after another. RenderOpenGLScene completes
 * a request with the pane's own style and context where asked, passes it to RenderScene, and then
 * settles whether the result becomes the pane's scene image. The style carries data both ways:
 * camera and size must be in it beforehand, make_list adds light and render area, and cut_short
 * tells afterwards whether the drawing was broken off. RenderScene expects the right context to be
 * current already.
 */
#include "views/scene/scene_rendering.h"

#include <optional>

#include "document/doc.h"
#include "platform/input/input_gate.h"
#include "platform/opengl/gl_context.h"
#include "ui/status/status_busy_scope.h"
#include "views/gl_context_switch.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_objects.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

// The request is filled in, not just read. A caller that does not ask for the pane's own style
// must supply one, and one that does not draw into the pane must supply the context.
bool RenderOpenGLScene(render_request& request, const render_callback& callback) {
    scene_pane& pane = request.view->scene();
    if (request.use_own_style) {
        request.style = &pane.aspects;
        // Handing the style its own viewport size back changes the camera alone. A size set
        // beforehand therefore survives, unless drawing into the pane replaces it below.
        aim_style(pane.aspects, request.view->camera,
                  {pane.aspects.general.viewport_width, pane.aspects.general.viewport_height});
    }
    if (request.draw_into_pane) {
        request.context = &pane.gl();
        request.style->general.viewport_width = pane.gl().size().width;
        request.style->general.viewport_height = pane.gl().size().height;
    }

    make_gl_context_current(*request.context);
    const bool result = RenderScene(request, callback);

    if (request.draw_into_pane) {
        if (request.style->cut_short) {
            // Half a surface is no picture: the pane keeps showing its last whole one until the next is done.
            pane.scene_dib().invalidate();
        } else {
            // This also marks the scene image as clean, so the next paint copies it and does not
            // draw again.
            pane.read_pixels();
            if (pane.aspects.general.surface_ready) pane.blit_scene_image();
        }
    }
    return result;
}

bool RenderScene(const render_request& request, const render_callback& callback) {
    view_aspects& style = *request.style;
    // Goes before setup_OpenGL because it writes the light into the style that is set up there. It
    // also clears cut_short, which must not carry over from an earlier drawing.
    const std::vector<scene_object*> list = make_list(style, *request.view);
    setup_OpenGL(style, *request.view);

    // The input that cuts a drawing short is still to be acted on.
    std::optional<input_gate_scope> gate;
    std::optional<status_busy_scope> busy;
    // Without progress there is neither gate nor busy status, and the objects get a null reporter.
    // Otherwise both last until the return, and the busy status ends before the gate does.
    if (style.general.show_progress) {
        gate.emplace(held_input::replay);
        busy.emplace("Rendering scene...");
    }
    for (scene_object* object : list) object->draw(style, busy ? busy->reporter() : nullptr);
    // Escape stops a drawing for good, as it stops other work: what was drawn is the picture until the next change.
    // Work that the drawing runs within stops for it instead, and a stroke that the pointer holds lets go.
    if (style.cut_short && busy && busy->is_outermost() && !pointer_input().down() && take_escape())
        style.cut_short = false;
    // The callback runs even after a drawing that was cut short. Without one the result is true,
    // so completeness has to be read from cut_short and not from the return value.
    return !callback || callback(request);
}

void aim_style(view_aspects& style, const camera& camera, int_size viewport) {
    style.objects.camera.position = camera.position;
    style.objects.camera.orientation = camera.orientation;
    style.objects.camera.fov = camera.fov;
    style.general.viewport_width = viewport.width;
    style.general.viewport_height = viewport.height;
}

namespace {

std::optional<FVector> focus_target(const object_view_aspects& aspects, const scene_pane& pane) {
    // The point looked at is needed only for these two settings, so the search for it is skipped
    // without them, and also for a base shape that uses slabs.
    if (!(aspects.hf.alod || aspects.hf.subsect) || pane.base_shape().uses_slabs()) return std::nullopt;

    object_3D eye;
    eye.position = aspects.camera.position;
    eye.orientation = aspects.camera.orientation;
    return pane.geometry().camera_looks_at_hf(eye);
}

}  // namespace

std::vector<scene_object*> make_list(view_aspects& style, view& shown) {
    scene_pane& pane = shown.scene();
    scene_objects& objects = shown.objects();
    object_view_aspects& aspects = style.objects;

    style.reticle_drawn = false;
    style.cut_short = false;
    aspects.light_position = shown.lights_linked ? shown.map().light_position() : pane.light_position();
    aspects.light_color = shown.light_color * shown.light_tint;
    aspects.hf.render_rect = shown.render_area;
    objects.heightfield.target = objects.water.target = focus_target(aspects, pane);
    if (aspects.shown.reference_shapes) {
        // Order and facing both depend on the camera, so they are worked out again for each
        // drawing.
        shown.shapes.sort_far_to_near(aspects.camera.position);
        shown.shapes.face_billboards(aspects.camera.position);
    }

    // The order here is the order of drawing: the background comes first, the water after the
    // heightfield, and the reticle over all the rest.
    const std::pair<bool, scene_object*> candidates[] = {
        {true, &objects.background},
        {aspects.shown.fog, &objects.fog},
        {true, &objects.heightfield},
        {aspects.shown.water, &objects.water},
        {aspects.shown.light, &objects.light},
        {aspects.shown.markers, &objects.markers},
        {aspects.shown.reference_shapes, &objects.reference_shapes},
        {aspects.shown.bounding_box, &objects.bounding_box},
        {aspects.shown.brush_reticle && pane.drawing_tool_outline(), &objects.reticle},
    };
    // The pointers lead to objects that the view owns, so nobody deletes them and the list must
    // not outlive the view.
    std::vector<scene_object*> list;
    for (const auto& [is_shown, object] : candidates) {
        if (is_shown) list.push_back(object);
    }
    return list;
}

// Works on the pane's own style, so direct renderings, which use the document's styles, are not
// affected. Each exchange stores the old setting while putting in the new one, and both go through
// style_, which must therefore be declared before them.
fast_interrupt_state::fast_interrupt_state(view& shown, bool interruptible)
    : style_(shown.scene().aspects),
      hf_was_(std::exchange(style_.objects.hf.interruptible, interruptible)),
      water_was_(std::exchange(style_.objects.water.interruptible, interruptible)) {}

// Puts back what was found and not a fixed value, so that scopes can be nested as long as the
// inner one ends first.
fast_interrupt_state::~fast_interrupt_state() {
    style_.objects.hf.interruptible = hf_was_;
    style_.objects.water.interruptible = water_was_;
}

}  // namespace mesaform
