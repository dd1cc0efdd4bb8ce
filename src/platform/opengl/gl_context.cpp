/*
 * Each context draws into renderbuffers behind a framebuffer that is bound once, at construction,
 * and stays bound. The constructor makes the context current and has resize allocate the storage,
 * since the bit counts can only be read afterwards. Pictures leave through read_pixels, which
 * swap_buffers uses to fill a canvas's image before presenting it. What is known of the driver is
 * shared by all contexts and renewed when make_current switches to another one.
 */
#include "platform/opengl/gl_context.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "platform/opengl/gl_helpers.h"
#include "platform/screen/canvas.h"

namespace quorin {
namespace {

// Releasing or destroying a context leaves this as it was. A reference from current_gl_driver
// shows the new values after a switch.
gl_driver_state driver_state;

// The context must be current already, because the extension check asks whichever context is
// current.
gl_driver_state ask_driver(const QOpenGLContext& context, int depth_bits) {
    gl_driver_state state{.depth_bits = depth_bits};
    // The lookup answers for any name at all, so it proves nothing by itself.
    if (has_gl_extension("GL_EXT_compiled_vertex_array")) {
        state.lock_arrays = reinterpret_cast<void (*)(int, int)>(context.getProcAddress("glLockArraysEXT"));
        state.unlock_arrays = context.getProcAddress("glUnlockArraysEXT");
    }
    return state;
}

}  // namespace

gl_context::gl_context(int_size size, bool with_stencil)
    : surface_(std::make_unique<QOffscreenSurface>()),
      context_(std::make_unique<QOpenGLContext>()),
      with_stencil_(with_stencil) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    context_->setFormat(format);
    if (!context_->create()) throw text_error("QOpenGLContext::create failed");

    // The context may have got another format than it asked for, and the surface has to match the
    // one it got.
    surface_->setFormat(context_->format());
    surface_->create();
    if (!surface_->isValid()) throw text_error("QOffscreenSurface::create failed");
    if (!context_->makeCurrent(surface_.get())) throw text_error("QOpenGLContext::makeCurrent failed");

    QOpenGLFunctions& gl = *context_->functions();
    if (!gl.hasOpenGLFeature(QOpenGLFunctions::Framebuffers)) throw text_error("OpenGL framebuffers unavailable");
    // The name is needed only for binding; later calls reach the framebuffer through
    // GL_FRAMEBUFFER.
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glGenRenderbuffers(1, &color_buffer_);
    gl.glGenRenderbuffers(1, &depth_buffer_);
    try {
        resize(size);
    } catch (const OpenGL_error&) {
        // Callers of the constructor expect text_error, while resize throws OpenGL_error.
        throw text_error("OpenGL framebuffer incomplete");
    }

    bits_ = {.color = gl_integer(GL_RED_BITS) + gl_integer(GL_GREEN_BITS) + gl_integer(GL_BLUE_BITS),
             .alpha = gl_integer(GL_ALPHA_BITS),
             .depth = gl_integer(GL_DEPTH_BITS),
             .stencil = gl_integer(GL_STENCIL_BITS)};
    // The make_current inside resize returned early, as the context was already current, so the
    // driver has not been asked yet.
    driver_state = ask_driver(*context_, bits_.depth);
}

// The framebuffer goes with the context.
gl_context::~gl_context() = default;

bool gl_context::is_current() const {
    return QOpenGLContext::currentContext() == context_.get();
}

void gl_context::make_current() {
    if (is_current()) return;
    if (!context_->makeCurrent(surface_.get())) throw OpenGL_error();
    driver_state = ask_driver(*context_, bits_.depth);
}

void gl_context::resize(int_size size) {
    make_current();
    // A minimized window may ask for 0 x 300 and gets 1 x 300, because an attachment without area
    // would leave the framebuffer incomplete.
    size = {std::max(size.width, 1), std::max(size.height, 1)};
    if (size == size_) return;
    // Checked before anything is touched, so a size that is too large leaves the old picture and
    // size in place.
    if (std::max(size.width, size.height) > gl_integer(GL_MAX_RENDERBUFFER_SIZE)) throw OpenGL_error();

    QOpenGLFunctions& gl = *context_->functions();
    const auto attach = [&](GLuint buffer, GLenum format, GLenum attachment) {
        gl.glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, format, size.width, size.height);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    };
    // Forgotten until the new storage is complete. If attaching fails, a later call with the
    // former size then allocates again instead of stopping at the comparison above.
    size_ = {};
    attach(color_buffer_, GL_RGB8, GL_COLOR_ATTACHMENT0);
    // Depth and stencil share one packed buffer, which goes to the combined attachment point.
    attach(depth_buffer_, with_stencil_ ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24,
           with_stencil_ ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) throw OpenGL_error();

    size_ = size;
    glViewport(0, 0, size.width, size.height);
    // New storage has undefined contents. The clear uses whatever clear values are set at the
    // time.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void gl_context::read_pixels(dib& destination) {
    read_pixels(destination, destination.bounds());
}

void gl_context::read_pixels(dib& destination, const pixel_rect& area) {
    make_current();
    const pixel_rect copied = area.intersected(destination.bounds()).intersected({0, 0, size_.width, size_.height});
    if (copied.is_empty()) return;
    if (destination.bits_per_pixel() != 24) throw invalid_argument();

    // OpenGL delivers the bottom row first, so the pixels go into a bottom-up bitmap, and the blit
    // puts them into the destination's own row order. An alignment of 4 pads rows to whole
    // four-byte units: 5 pixels take 15 bytes and occupy 16.
    dib picture(copied.width(), copied.height(), 24, row_order::bottom_up);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // OpenGL counts y from the bottom edge. In a picture 100 high, an area whose bottom is 30
    // starts at y = 70.
    glReadPixels(copied.left, size_.height - copied.bottom, copied.width(), copied.height(), GL_BGR, GL_UNSIGNED_BYTE,
                 picture.bits());
    glPopClientAttrib();
    destination.dc().blit(copied.top_left(), picture);
}

void gl_context::swap_buffers(canvas& window) {
    read_pixels(window.window_image());
    window.present();
}

std::unique_ptr<gl_context> create_gl_context(int_size size) {
    return std::make_unique<gl_context>(size);
}

// Any positive number of stencil bits gives the same 8-bit stencil buffer.
std::unique_ptr<gl_context> create_bitmap_gl_context(const dib& bitmap, int stencil_bits) {
    try {
        return std::make_unique<gl_context>(bitmap.size(), stencil_bits > 0);
    } catch (const text_error&) {
        throw OpenGL_error();
    }
}

// Releases whichever context is current, even if it is another one than the one destroyed.
void destroy_gl_context(std::unique_ptr<gl_context>& context) {
    release_gl_context();
    context.reset();
}

void release_gl_context() {
    if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
}

const gl_driver_state& current_gl_driver() {
    return driver_state;
}

}  // namespace quorin
