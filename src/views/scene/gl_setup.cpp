// OpenGL's state for a drawing of the scene, from the render style.
#include <algorithm>

#include "platform/opengl/gl_context.h"
#include "views/scene/objects/gl_drawing.h"
#include "views/scene/scene_pane.h"
#include "views/scene/scene_rendering.h"
#include "views/view.h"

// After Qt's OpenGL header.
#include <GL/glu.h>

namespace mesaform {

using namespace quorin;

namespace {

void set_enabled(GLenum capability, bool on) {
    (on ? glEnable : glDisable)(capability);
}

// Loads the camera into OpenGL and reads the result back into `style`, so that later code has the
// matrices exactly as they were drawn with.
void load_matrices(view_aspects& style, const scene_pane& pane) {
    const general_view_aspects& general = style.general;
    const camera_view_aspects& camera = style.objects.camera;

    const clipping_planes planes = scene_clipping_planes(style, pane, camera.position);
    set_perspective({general.viewport_width, general.viewport_height}, camera.fov, planes.near_plane, planes.far_plane);
    gl_look_along(camera.position, camera.orientation.up, camera.orientation.forward);
    // Mirrors z, so that what is drawn afterwards can be given in the shape's frame. It must come
    // before the matrices are read back.
    glScalef(1, 1, -1);

    glGetDoublev(GL_MODELVIEW_MATRIX, style.modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, style.projection.data());
    glGetIntegerv(GL_VIEWPORT, style.viewport.data());
}

void set_up_light(const view_aspects& style) {
    constexpr GLfloat dark[] = {0, 0, 0, 0};
    constexpr GLfloat bright[] = {1, 1, 1, 1};
    const _RGBcolor& color = style.objects.light_color;
    const GLfloat diffuse[] = {color.r, color.g, color.b, 1};

    set_enabled(GL_LIGHTING, style.gl_lighting);
    set_enabled(GL_LIGHT0, style.gl_lighting);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, style.gl_lighting ? dark : bright);
    // OpenGL transforms the position by the modelview matrix current at this call, so the camera
    // must be loaded by now.
    gl_place_light(style.objects.light_position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, dark);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // Lets glColor set the material, so that each post's colour still counts under lighting.
    glEnable(GL_COLOR_MATERIAL);
}

}  // namespace

// As close together as the scene allows, which is what gives the depth buffer its precision.
clipping_planes scene_clipping_planes(const view_aspects& style, const scene_pane& pane, const FVector& eye) {
    constexpr clipping_planes small_scene{0.1f, 10000};
    // Without automatic planes the style's own values are taken as they are.
    if (!style.general.acpc) return {style.general.nearp, style.general.farp};

    float farthest = 0;
    // The bounds are in the shape's frame, the eye in the scene's. The farthest corner limits how
    // far the scene can reach from the eye.
    for (const FVector& corner : mirror_z(pane.geometry().surface_bounds()).corners()) {
        farthest = std::max(farthest, (corner - eye).length());
    }
    const int depth_bits = current_gl_driver().depth_bits;
    // A 16-bit buffer with the farthest corner at 20000 gets a near plane of 0.12; other depths
    // below 24 bits keep the style's near plane.
    if (depth_bits < 24) return {depth_bits == 16 ? farthest * 0.000006f : style.general.nearp, farthest};
    // From 24 bits on, a corner at 20000 gives a near plane of 30, while one nearer than 10000
    // gives the fixed pair.
    return farthest < small_scene.far_plane ? small_scene : clipping_planes{farthest * 0.0015f, farthest};
}

void set_perspective(int_size viewport, float fov, float near_plane, float far_plane) {
    glViewport(0, 0, viewport.width, viewport.height);
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // gluPerspective wants the vertical angle, so a picture wider than high gets the field of view
    // divided by its aspect.
    gluPerspective(aspect > 1 ? fov / aspect : fov, aspect, near_plane, far_plane);
}

bool lit_by_opengl(const view_aspects& style) {
    return style.general.draws_solid() && style.general.solid.lighting >= lighting_level::good;
}

// Prepares OpenGL for one drawing and records in `style` what the objects read later: matrices,
// viewport, light position and whether OpenGL lights the scene. The last two must be set before
// set_up_light(), which uses both.
void setup_OpenGL(view_aspects& style, view& shown) {
    glCullFace(GL_BACK);
    set_enabled(GL_CULL_FACE, style.general.cullbf);
    load_matrices(style, shown.scene());

    style.objects.light_position = shown.scene().light_position();
    style.gl_lighting = lit_by_opengl(style);
    set_up_light(style);

    // Lines alone hide nothing.
    const bool has_depth = style.general.draws_solid() || style.objects.hf.wirestyle == wire_style::points;
    glShadeModel(has_depth && style.general.solid.smoothpolys ? GL_SMOOTH : GL_FLAT);
    // Fog is only switched off here, never on.
    if (!style.objects.shown.fog) glDisable(GL_FOG);
    set_enabled(GL_DEPTH_TEST, has_depth);
    glClearDepth(1);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace mesaform
