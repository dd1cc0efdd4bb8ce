// Small services for code that draws with OpenGL. All of them work on the current context.
#pragma once

#include <qopengl.h>

#include <array>
#include <optional>
#include <string_view>

#include "foundation/color/color.h"
#include "foundation/geometry/vector.h"

namespace quorin {

class dib;

// Puts both matrices and the viewport back when it ends, and leaves the modelview matrix selected.
class OpenGL_saved_context_state {
public:
    OpenGL_saved_context_state();
    ~OpenGL_saved_context_state();
    OpenGL_saved_context_state(const OpenGL_saved_context_state&) = delete;
    OpenGL_saved_context_state& operator=(const OpenGL_saved_context_state&) = delete;

    std::array<GLdouble, 16> modelview{};
    std::array<GLdouble, 16> projection{};
    std::array<GLint, 4> viewport{};
};

int gl_integer(GLenum name);
// What the context says for GL_VENDOR, GL_RENDERER and the like; empty where it says nothing.
const char* gl_text(GLenum name);
// A renderer that Mesa runs on the processor: what stands for the system's generic OpenGL.
bool is_software_renderer(std::string_view renderer);
bool has_gl_extension(std::string_view name);
int texture_unit_count();

// Draws a 24-bit bitmap upright into the top left corner of a picture of this size.
void gl_draw_dib(const dib& bitmap, int width, int height);

// Moves the raster position by (dx, dy) pixels and draws there, unless the position is invalid.
void gl_draw_pixels_at(int width, int height, float dx, float dy, GLenum format, GLenum type, const void* pixels);

// The twelve edges of the box with these opposite corners.
void gl_draw_box(const FVector& from, const FVector& to, std::optional<_RGBcolor> color = std::nullopt);

// Loads the modelview matrix of an eye. The scene's z axis points forward and OpenGL's backward, so z is negated.
void gl_look_along(const FVector& eye, const FVector& up, const FVector& direction);

}  // namespace quorin
