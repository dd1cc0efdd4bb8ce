/*
 * Queries about the current context, and drawing helpers for bitmaps, boxes and cameras in
 * fixed-function OpenGL. The queries turn a missing answer into zero, an empty text or false.
 * Bitmap drawing borrows the matrices and viewport through the saving class, while the box and
 * camera helpers change the current state and leave it changed.
 */
#include "platform/opengl/gl_helpers.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <string>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"

namespace quorin {

OpenGL_saved_context_state::OpenGL_saved_context_state() {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport.data());
}

// The saved values are loaded back rather than popped, so no matrix stack entry is used. The
// modelview matrix comes last because its mode is to stay selected.
OpenGL_saved_context_state::~OpenGL_saved_context_state() {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview.data());
}

int gl_integer(GLenum name) {
    // Stays 0 when OpenGL rejects the name.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

const char* gl_text(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

bool is_software_renderer(std::string_view renderer) {
    constexpr std::array<std::string_view, 3> names{"llvmpipe", "softpipe", "swrast"};
    // A part of the text is enough, since the renderer's name usually comes with details after it.
    // Case matters.
    return std::ranges::any_of(names,
                               [renderer](std::string_view name) { return renderer.find(name) != renderer.npos; });
}

bool has_gl_extension(std::string_view name) {
    // A name with a blank in it could match two neighbours in the list.
    if (name.empty() || name.find(' ') != std::string_view::npos) return false;
    const auto* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The blanks make only whole names match: GL_EXT_texture is not found in GL_EXT_texture3D.
    const auto between_blanks = [](std::string_view text) { return ' ' + std::string(text) + ' '; };
    return names && between_blanks(names).find(between_blanks(name)) != std::string::npos;
}

int texture_unit_count() {
    return has_gl_extension("GL_ARB_multitexture") ? gl_integer(GL_MAX_TEXTURE_UNITS_ARB) : 1;
}

void gl_draw_dib(const dib& bitmap, int width, int height) {
    if (!bitmap.is_created()) return;
    if (bitmap.bits_per_pixel() != 24) throw invalid_argument();

    const OpenGL_saved_context_state saved;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are drawn upwards from the raster position, or downwards with a zoom of -1.
    glPixelZoom(1, bitmap.is_top_down() ? -1 : 1);
    // A position on the top edge could be rounded out of the picture; one that is moved there stays valid.
    glRasterPos2i(-1, -1);
    // With identity matrices, (-1, -1) is the bottom left corner, so this counts up from there.
    // For a bitmap 30 high in a picture 100 high, a top-down one starts at 100 and runs down to
    // 70, a bottom-up one starts at 70 and runs up to 100.
    const int first_row = bitmap.is_top_down() ? height : height - bitmap.height();
    gl_draw_pixels_at(bitmap.width(), bitmap.height(), 0, static_cast<float>(first_row), GL_BGR, GL_UNSIGNED_BYTE,
                      bitmap.bits());
    glPopAttrib();
}

void gl_draw_pixels_at(int width, int height, float dx, float dy, GLenum format, GLenum type, const void* pixels) {
    // An empty bitmap draws nothing but still moves the raster position, without the clipping test
    // that glRasterPos makes.
    glBitmap(0, 0, 0, 0, dx, dy, nullptr);
    if (gl_integer(GL_CURRENT_RASTER_POSITION_VALID)) glDrawPixels(width, height, format, type, pixels);
}

void gl_draw_box(const FVector& from, const FVector& to, std::optional<_RGBcolor> color) {
    if (color) glColor3f(color->r, color->g, color->b);
    // In order around the rectangle, so that neighbours share an edge.
    const std::array<FPoint, 4> corners{{{from.x, from.z}, {from.x, to.z}, {to.x, to.z}, {to.x, from.z}}};
    for (const float y : {from.y, to.y}) {
        glBegin(GL_LINE_STRIP);
        for (const auto& [x, z] : corners) glVertex3f(x, y, z);
        // Closes the outline. Two outlines of four edges and the four lines below make twelve.
        glVertex3f(from.x, y, from.z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const auto& [x, z] : corners) {
        glVertex3f(x, from.y, z);
        glVertex3f(x, to.y, z);
    }
    glEnd();
}

void gl_look_along(const FVector& eye, const FVector& up, const FVector& direction) {
    // Only the direction to the centre matters to gluLookAt, not the distance. An eye at z = 5
    // looking along (0, 0, 1) gets its centre at 105; negated, it looks from -5 to -105, which is
    // forward in OpenGL.
    const FVector centre = eye + direction * 100.0f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, -eye.z, centre.x, centre.y, -centre.z, up.x, up.y, -up.z);
}

}  // namespace quorin
