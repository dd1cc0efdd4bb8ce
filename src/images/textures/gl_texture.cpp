// How a bitmap becomes an OpenGL texture.

#include <QOpenGLContext>
#include <QPointer>
#include <bit>
#include <optional>
#include <vector>

#include "images/bitmaps/bitmap.h"
#include "images/textures/mipmaps.h"
#include "platform/opengl/gl_helpers.h"

namespace quorin {
namespace {

// A name means something only in the context that made it, and goes with that context.
struct texture_name {
    QPointer<QOpenGLContext> context;
    GLuint name = 0;

    // The pointer turns null when its context is destroyed, so a dead context never counts as the
    // current one.
    bool is_usable() const { return context && context == QOpenGLContext::currentContext(); }
};

// Those whose context was not current when they were released. Never destroyed, as bitmaps may die late.
std::vector<texture_name>& released_names() {
    static auto* const names = new std::vector<texture_name>;
    return *names;
}

void delete_released_names() {
    // A name of the current context is deleted and dropped. One whose context has gone is only
    // dropped, as it went too. One of another living context stays for a later call.
    std::erase_if(released_names(), [](const texture_name& texture) {
        if (!texture.is_usable()) return texture.context.isNull();
        glDeleteTextures(1, &texture.name);
        return true;
    });
}

bool has_texture_layout(const bitmap& picture) {
    return picture.kind_code() == bitmap_kind::bgr || picture.kind_code() == bitmap_kind::rgba;
}

// The format follows has_alpha(), so `picture` must hold RGBA with alpha and BGR without.
void upload_level(int level, const bitmap& picture) {
    const bool alpha = picture.has_alpha();
    glTexImage2D(GL_TEXTURE_2D, level, alpha ? GL_RGBA : GL_RGB, picture.width(), picture.height(), 0,
                 alpha ? GL_RGBA : GL_BGR, GL_UNSIGNED_BYTE, picture.pixels().data());
}

class gl_texture final : public bitmap_texture {
public:
    ~gl_texture() override { release(); }

    void bind(const bitmap& picture) {
        delete_released_names();
        glEnable(GL_TEXTURE_2D);
        // When another context is current, the image is uploaded again for that one.
        if (texture_.is_usable())
            glBindTexture(GL_TEXTURE_2D, texture_.name);
        else
            upload(picture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    void release() override {
        if (!texture_.context) return;
        // Goes by way of the list, so that a name is deleted now if its context is current and
        // otherwise waits there.
        released_names().push_back(texture_);
        texture_ = {};
        delete_released_names();
    }

    // The texture itself stays. The next upload builds the chain again.
    void drop_mipmaps() override { chain_.reset(); }

private:
    void upload(const bitmap& picture) {
        release();
        // The chain outlives release(), so an upload to a second context need not average the
        // levels again.
        if (!chain_) chain_.emplace().build(picture);

        texture_.context = QOpenGLContext::currentContext();
        glGenTextures(1, &texture_.name);
        glBindTexture(GL_TEXTURE_2D, texture_.name);
        // A mipmap filter on a texture without its smaller levels would make it incomplete. There
        // are none for a 1 by 1 image, or when memory ran out.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        chain_->levels().empty() ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        // Rows are read without padding. At the default of 4, a row of two 24-bit pixels would be
        // taken as 8 bytes and not 6.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        int level = 0;
        upload_level(level, picture);
        for (const auto& smaller : chain_->levels()) upload_level(++level, *smaller);
        glGetError();  // a texture that the driver refuses is not worth losing the frame for
    }

    texture_name texture_;
    std::optional<mipmaps> chain_;
};

}  // namespace

bool bitmap::is_texture_ready() const {
    // Only a square with a power of two as its side passes: 512 by 512 does, 512 by 256 does not,
    // nor does an empty one. The context is tested before the size limit, which has to be asked of
    // it.
    return has_texture_layout(*this) && width_ == height_ && std::has_single_bit(static_cast<unsigned>(width_)) &&
           QOpenGLContext::currentContext() && width_ <= gl_integer(GL_MAX_TEXTURE_SIZE);
}

void bitmap::bind_texture() const {
    // Any other layout leaves the texture that was bound before in place.
    if (!has_texture_layout(*this)) return;
    if (!texture_) texture_ = std::make_unique<gl_texture>();
    static_cast<gl_texture&>(*texture_).bind(*this);
}

}  // namespace quorin
