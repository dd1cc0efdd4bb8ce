// An OpenGL context that draws into a framebuffer of its own, from which the picture is read into a canvas or a bitmap.
//
// The framebuffer stays bound. Never bind framebuffer 0, or name GL_FRONT or GL_BACK as a buffer to draw to or read.
#pragma once

#include <memory>

#include "foundation/drawing/pixel_rect.h"

class QOffscreenSurface;
class QOpenGLContext;

namespace quorin {

class canvas;
class dib;

struct gl_buffer_bits {
    int color = 0;
    int alpha = 0;
    int depth = 0;
    int stencil = 0;
};

class gl_context {
public:
    // Compatibility profile, 24 bits of colour and of depth; current afterwards. Throws text_error.
    explicit gl_context(int_size size = {1, 1}, bool with_stencil = false);
    ~gl_context();
    gl_context(const gl_context&) = delete;
    gl_context& operator=(const gl_context&) = delete;

    bool is_current() const;
    void make_current();  // throws OpenGL_error

    int_size size() const { return size_; }
    const gl_buffer_bits& buffer_bits() const { return bits_; }

    // The operations below make the context current.

    // A new size clears the picture and sets the viewport to all of it. Throws OpenGL_error when it is too large.
    void resize(int_size size);

    // Copies the picture, or an area of it, upright to the same place in a 24-bit bitmap. The picture stays valid.
    void read_pixels(dib& destination);
    void read_pixels(dib& destination, const pixel_rect& area);

    // Shows the picture in the window.
    void swap_buffers(canvas& window);

private:
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    unsigned color_buffer_ = 0;
    unsigned depth_buffer_ = 0;
    bool with_stencil_;
    int_size size_;
    gl_buffer_bits bits_;
};

// For a window of this size. Throws text_error.
std::unique_ptr<gl_context> create_gl_context(int_size size = {1, 1});

// For drawing a picture that read_pixels then puts into the bitmap. Throws OpenGL_error.
std::unique_ptr<gl_context> create_bitmap_gl_context(const dib& bitmap, int stencil_bits = 0);

void destroy_gl_context(std::unique_ptr<gl_context>& context);
void release_gl_context();

inline void set_current_gl_context(gl_context& context) {
    context.make_current();
}

// What is known about the context that was last made current. The entry points are null when the driver lacks them.
struct gl_driver_state {
    void (*lock_arrays)(int first, int count) = nullptr;
    void (*unlock_arrays)() = nullptr;
    int depth_bits = 0;
};

const gl_driver_state& current_gl_driver();

}  // namespace quorin
