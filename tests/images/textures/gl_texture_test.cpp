// OpenGL textures of bitmaps.
#include <gmock/gmock.h>

#include "foundation/drawing/dib.h"
#include "images/bitmaps/sample_bitmaps.h"
#include "images/textures/painted_bitmaps.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"

namespace quorin {
namespace {

// Red, green; blue, white.
pixel4f quarters(int x, int y) {
    // Blue marks the lower half and green the right one. Red is on where both tests agree, so the
    // lower right gets all three and is white.
    return test::rgba((x < 2) == (y < 2), x >= 2, y >= 2);
}

// Draws the picture over the whole viewport of the given context and reads it back. The caller's
// current context changes.
void expect_quarters(gl_context& context, const bitmap& picture) {
    context.make_current();
    glViewport(0, 0, 16, 16);  // the offscreen platform resets it with each switch
    picture.bind_texture();
    glBegin(GL_QUADS);
    for (const FPoint corner : {FPoint{0, 0}, FPoint{1, 0}, FPoint{1, 1}, FPoint{0, 1}}) {
        glTexCoord2f(corner.x, corner.y);
        // Texture row 0 goes to the top: corner (0, 0) lands at (-1, 1) in clip space. No matrix
        // is set, so this counts on the identity.
        glVertex2f(2 * corner.x - 1, 1 - 2 * corner.y);
    }
    glEnd();
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});

    dib shown(16, 16);
    context.read_pixels(shown);
    // Each quarter is 8 pixels wide, and pixels 4 and 12 lie far enough from the seams that
    // filtering cannot mix the colours.
    EXPECT_EQ(shown.color_at(4, 4), (packed_color{255, 0, 0}));
    EXPECT_EQ(shown.color_at(12, 4), (packed_color{0, 255, 0}));
    EXPECT_EQ(shown.color_at(4, 12), (packed_color{0, 0, 255}));
}

TEST(gl_texture, shows_the_same_colours_in_every_context) {
    const auto opaque = test::painted<bitmap24>(4, 4, quarters);
    const auto with_alpha = test::painted<bitmap24a>(4, 4, quarters);
    gl_context first({16, 16});
    gl_context second({16, 16});
    // Coming back to the first context checks that a bitmap still finds its texture there after
    // use in another.
    for (gl_context* context : {&first, &second, &first}) {
        expect_quarters(*context, *opaque);
        expect_quarters(*context, *with_alpha);
    }
}

TEST(gl_texture, a_name_is_deleted_only_in_its_own_context) {
    auto dying = test::ramps(4, 4);
    const auto staying = test::painted(4, 4, quarters);
    gl_context first({16, 16});
    dying->bind_texture();
    // The bitmap does not tell its texture name, so it is read from the binding just made.
    const GLuint name = gl_integer(GL_TEXTURE_BINDING_2D);

    gl_context second({16, 16});
    staying->bind_texture();
    // The second context is current here, and the same number may name the other bitmap's texture
    // in it. Deleting it now could destroy that one, which the next line draws.
    dying.reset();
    expect_quarters(second, *staying);

    first.make_current();
    EXPECT_TRUE(glIsTexture(name));
    // This bitmap was never bound in the first context, yet releasing it there also clears the
    // name that the dead bitmap left behind.
    staying->release_texture();
    EXPECT_FALSE(glIsTexture(name));
}

TEST(gl_texture, only_true_colour_squares_of_a_power_of_two_are_ready) {
    const gl_context context;
    EXPECT_TRUE(test::ramps(8, 8)->is_texture_ready());
    EXPECT_FALSE(test::ramps(8, 4)->is_texture_ready());
    EXPECT_FALSE(test::ramps(6, 6)->is_texture_ready());
    EXPECT_FALSE(test::painted<bitmap16gray>(4, 4, quarters)->is_texture_ready());
}

}  // namespace
}  // namespace quorin
