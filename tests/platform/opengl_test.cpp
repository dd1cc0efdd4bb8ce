// OpenGL drawn off the screen and read into a canvas.
#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"
#include "platform/screen/canvas.h"

namespace quorin {
namespace {

// Draws into contexts that have no window and reads the pixels back, into a bitmap or through a
// canvas. Creating a context also makes it current, so the plain gl calls that follow go to it.
// The tests check the direction of the rows, the state left behind, and that contexts don't
// disturb each other.
TEST(opengl, a_bitmap_reads_back_the_same_way_up_and_the_state_is_kept) {
    const auto context = create_gl_context({7, 6});
    EXPECT_EQ(current_gl_driver().depth_bits, 24);
    glViewport(1, 2, 3, 4);
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_PROJECTION);
    glScalef(2, 3, 4);
    const OpenGL_saved_context_state before;

    for (const row_order order : {row_order::top_down, row_order::bottom_up}) {
        dib source(5, 3, 24, order), back(7, 6);
        // The largest factor is 15, which gives the bytes 15, 45 and 75, so none overflows and all
        // 15 colours differ.
        for (int i = 0; i < 15; ++i) source.dc().set_pixel(i % 5, i / 5, packed_color::from_word(0x010305 * (i + 1)));
        glClear(GL_COLOR_BUFFER_BIT);
        gl_draw_dib(source, 7, 6);
        // The area starts at column 1 and ends beyond the bitmap's width of 7, so it is cut there
        // and column 0 stays black.
        context->read_pixels(back, {1, 0, 9, 4});
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(back.color_at(i % 5, i / 5), i % 5 ? source.color_at(i % 5, i / 5) : packed_color::black()) << i;
        }
    }
    const OpenGL_saved_context_state after;
    EXPECT_EQ(after.modelview, before.modelview);
    EXPECT_EQ(after.projection, before.projection);
    EXPECT_EQ(after.viewport, before.viewport);
}

TEST(opengl, each_context_keeps_its_own_picture_and_shows_it_in_a_canvas) {
    canvas window;
    window.resize(30, 20);
    window.update_window();
    const auto first = create_gl_context();
    first->resize({30, 20});
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    auto second = create_bitmap_gl_context(dib(8, 8), 8);
    EXPECT_EQ(second->buffer_bits().stencil, 8);
    // The width is 1048576 pixels, more than the driver gives, and the failed context must still
    // be fit to destroy.
    EXPECT_THROW(second->resize({1 << 20, 1}), OpenGL_error);
    destroy_gl_context(second);

    first->swap_buffers(window);
    EXPECT_EQ(window.window_image().get_pixel24(29, 19), (packed_color{255, 0, 0}));
}

TEST(opengl, extensions_match_as_whole_words) {
    const auto context = create_gl_context();
    EXPECT_TRUE(has_gl_extension("GL_ARB_multitexture"));
    EXPECT_GT(texture_unit_count(), 1);
    // Parts of a listed name, the empty name and the blank between names must not match.
    for (const char* name : {"GL_ARB_multi", "ARB_multitexture", "", " "}) EXPECT_FALSE(has_gl_extension(name)) << name;
}

TEST(opengl, a_box_ahead_of_the_eye_shows_its_edges) {
    const auto context = create_gl_context({20, 20});
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 20, 0, 20, 1, 10);
    gl_look_along({0, 0, 50}, {0, 1, 0}, {0, 0, 1});
    gl_draw_box({2.5f, 2.5f, -53}, {10.5f, 6.5f, -55}, _RGBcolor{0, 1, 0});
    dib picture(20, 20);
    context->read_pixels(picture);
    // One unit is one pixel and y counts from the bottom, so the edges at 2.5 and 6.5 fall in rows
    // 17 and 13, and those at x 2.5 and 10.5 in columns 2 and 10.
    for (const auto [x, y] : {int_point{2, 15}, {10, 15}, {6, 13}, {6, 17}}) {
        EXPECT_EQ(picture.color_at(x, y), (packed_color{0, 255, 0})) << x << ' ' << y;
    }
    EXPECT_EQ(picture.color_at(6, 15), packed_color::black());
}

}  // namespace
}  // namespace quorin
