// The scene's simpler elements.
#include "views/scene/scene_objects.h"

#include <memory>

#include "document/doc.h"
#include "scene/shapes/box_scene_object.h"
#include "views/scene/objects/gl_drawing.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

// After Qt's OpenGL header.
#include <GL/glu.h>

namespace mesaform {

using namespace quorin;

namespace {

// Whatever is neither of the two exponential kinds falls to linear fog.
GLint fog_mode(fog_attenuation attenuation) {
    if (attenuation == fog_attenuation::exponential) return GL_EXP;
    return attenuation == fog_attenuation::squared_exponential ? GL_EXP2 : GL_LINEAR;
}

// gluCylinder builds an open tube from the origin along +z; the turn of -90 degrees about x points
// it along +y. A foot at y = 2 with height 5 thus spans y from 2 to 7. The scope keeps the
// transform from reaching later drawing.
void draw_upright_tube(GLUquadric* quadric, const FVector& foot, float radius, float height) {
    constexpr int slices = 31;
    const gl_drawing_scope scope;
    gl_translate(foot);
    glRotatef(-90, 1, 0, 0);
    gluCylinder(quadric, radius, radius, height, slices, 1);
}

}  // namespace

// Wipes the whole colour buffer, so it has to come before the elements that should stay visible.
// The depth buffer is not touched here.
void bkgnd_scene_object::draw(view_aspects& style, progress_reporter*) {
    const _RGBcolor& sky = style.objects.background.sky;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void fog_scene_object::draw(view_aspects& style, progress_reporter*) {
    const fog_view_aspects& fog = style.objects.fog;
    const _RGBcolor& tint = fog.match_background ? style.objects.background.sky : fog.c;
    const GLfloat color[] = {tint.r, tint.g, tint.b, 0};

    glFogi(GL_FOG_MODE, fog_mode(fog.atten));
    glFogfv(GL_FOG_COLOR, color);
    // OpenGL reads the density only in the exponential modes, and start and end only in the linear
    // one, so all three can be set whatever the mode.
    glFogf(GL_FOG_DENSITY, fog.density);
    glFogf(GL_FOG_START, fog.start);
    glFogf(GL_FOG_END, fog.dist);
    // Fog stays enabled on return and so affects what is drawn afterwards.
    glEnable(GL_FOG);
}

void light_scene_object::draw(view_aspects& style, progress_reporter*) {
    constexpr float reach = 10;
    // About 10 / √2, so the diagonal rays are as long as the straight ones: √(7.07² + 7.07²) ≈ 10.
    constexpr float slant = 7.07f;
    constexpr FVector rays[] = {{reach, 0, 0},      {0, reach, 0},      {0, 0, reach},
                                {slant, slant, 0},  {slant, -slant, 0}, {slant, 0, slant},
                                {slant, 0, -slant}, {0, slant, slant},  {0, slant, -slant}};
    const object_view_aspects& aspects = style.objects;
    const gl_line_scope scope(aspects.light_color, 1);

    box_scene_object bulb;
    bulb.color = aspects.light_color;
    bulb.position = aspects.light_position;
    bulb.draw_GL(!style.general.draws_solid());

    gl_paint(aspects.light_color);
    glBegin(GL_LINES);
    for (const FVector& ray : rays) {
        gl_vertex(aspects.light_position - ray);
        gl_vertex(aspects.light_position + ray);
    }
    glEnd();
}

void reference_shapes_scene_object::draw(view_aspects& style, progress_reporter*) {
    view_.shapes.draw_GL(!style.general.draws_solid());
}

void bounding_box_scene_object::draw(view_aspects& style, progress_reporter*) {
    const bounding_box_view_aspects& aspects = style.objects.bounding_box;
    const fbox box = mirror_z(view_.scene().geometry().surface_bounds());
    const gl_line_scope scope(aspects.c, static_cast<float>(aspects.linewidth));
    gl_draw_box(box.min, box.max);
}

void reticle_scene_object::draw(view_aspects& style, progress_reporter*) {
    constexpr float column_inset = 0.1f;
    constexpr float ring_height_per_distance = 0.01f;

    // Set before the quadric is made, so it holds even if that fails and nothing is drawn.
    style.reticle_drawn = true;
    const std::unique_ptr<GLUquadric, void (*)(GLUquadric*)> quadric(gluNewQuadric(), gluDeleteQuadric);
    if (!quadric) return;

    const gl_drawing_scope scope;
    // The tubes are open and seen from inside as well, so both faces of their walls must be drawn.
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    gl_blend_by_alpha();

    const brush_reticle_view_aspects& aspects = style.objects.brush_reticle;
    const float_range ground = view_.document().hf.range();
    gl_paint(aspects.c, aspects.Os);
    // The column runs from the lowest to the highest ground. Being 0.1 narrower than the ring, it
    // keeps the two walls from coinciding.
    draw_upright_tube(quadric.get(), {position.x, ground.min, position.z}, radius - column_inset,
                      ground.max - ground.min);

    // Growing with the distance from the camera keeps the ring about equally tall on screen: at a
    // distance of 500 it is 5 high, reaching 2.5 below and above the position.
    const float height = ring_height_per_distance * (position - style.objects.camera.position).length();
    // Only the ring ignores depth, so terrain in front cannot hide it; the column before it was
    // drawn under the depth setting already in force.
    glDisable(GL_DEPTH_TEST);
    gl_paint(aspects.c, 2 * aspects.Os);
    draw_upright_tube(quadric.get(), position - FVector{0, height / 2, 0}, radius, height);
}

}  // namespace mesaform
