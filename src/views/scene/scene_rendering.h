// The pass that draws a view's scene with OpenGL, for its pane, an export or a plug-in.
#pragma once

#include <functional>
#include <vector>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"

namespace quorin {
class camera;
class gl_context;
}  // namespace quorin

namespace mesaform {

class scene_object;
class scene_pane;
class view;
struct view_aspects;

struct render_request {
    mesaform::view* view = nullptr;
    view_aspects* style = nullptr;          // with its camera and its viewport size filled in
    quorin::gl_context* context = nullptr;  // what is drawn into

    // RenderOpenGLScene fills in the two above when these are set.
    bool use_own_style = false;   // the scene pane's, and the view's camera
    bool draw_into_pane = false;  // its window and its scene image
};

// Draws on top of the scene. Its result becomes that of the pass.
using render_callback = std::function<bool(const render_request& request)>;

// Prepares the target, draws, and shows the picture if the target is the pane.
bool RenderOpenGLScene(render_request& request, const render_callback& callback = {});

// The drawing alone, into the current context.
bool RenderScene(const render_request& request, const render_callback& callback = {});

// Gives a style the camera and the size that it is to be drawn with.
void aim_style(view_aspects& style, const quorin::camera& camera, quorin::int_size viewport);

// The view's objects that the style shows, in the order of drawing and ready for it.
std::vector<scene_object*> make_list(view_aspects& style, view& shown);

void setup_OpenGL(view_aspects& style, view& shown);
bool lit_by_opengl(const view_aspects& style);

struct clipping_planes {
    float near_plane;
    float far_plane;
};

// The pane's, or those that fit the scene as seen from `eye` when the style chooses them itself.
clipping_planes scene_clipping_planes(const view_aspects& style, const scene_pane& pane, const quorin::FVector& eye);

// Sets the viewport and the projection. The field of view belongs to the longer side.
void set_perspective(quorin::int_size viewport, float fov, float near_plane, float far_plane);

// Says, while it lives, whether waiting input may cut short the drawing of the scene pane's surfaces.
class fast_interrupt_state {
public:
    fast_interrupt_state(view& shown, bool interruptible);
    ~fast_interrupt_state();
    fast_interrupt_state(const fast_interrupt_state&) = delete;
    fast_interrupt_state& operator=(const fast_interrupt_state&) = delete;

private:
    view_aspects& style_;
    bool hf_was_;
    bool water_was_;
};

}  // namespace mesaform
