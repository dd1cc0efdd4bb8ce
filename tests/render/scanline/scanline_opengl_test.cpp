// The scanline renderer's OpenGL variant: the picture that OpenGL draws of the scene's geometry.
#include "render/scanline/scanline_opengl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <cmath>
#include <functional>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "render/scanline/scanline_renderer.h"
#include "render/scanline/scanline_settings.h"
#include "support/grids.h"
#include "support/view_fixture.h"
#include "ui/status/auxilliary_status_bar.h"
#include "views/layout/pane_layout.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

class scanline_opengl : public test::view_fixture {
protected:
    scanline_opengl() {
        open_view();
        view->panes().resize_scene_to({400, 400});
        QTest::qWait(250);
        settings.use_opengl = true;
    }

    scene_pane& pane() { return view->scene(); }

    // Pixels of the picture in the sky's colour.
    int sky_pixels() { return count_pixels(pane().scene_dib(), is_sky); }

    static bool is_sky(packed_color color) { return color.red == 255 && color.green == 0 && color.blue == 255; }

    static int count_pixels(const dib& picture, const std::function<bool(packed_color)>& counted) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (counted(picture.color_at(x, y))) ++count;
            }
        }
        return count;
    }

    scanline_render_settings settings;
};

// Rolling hills between -3 and 3, 129 posts a side, so from -64 to 64 in the scene, seen from 30 above the middle
// looking at (0, 0, 15) with a field of view of 60 degrees: the corners of the picture look at (+-16.5, -3, -2) and
// (+-29.9, -3, 50) on the plane of the lowest ground, all within the grid, so every ray of the picture meets the ground
// before it leaves the grid. The ground is grey and the sky magenta, so no pixel may be magenta, whether OpenGL or the
// software rasterizer draws the geometry. Near the eye a cell spans some 12 pixels, so the bumps make micro-grids of
// several sizes beside cells drawn as two triangles: their dark specks are facets turned from the light, never sky.
TEST_F(scanline_opengl, the_ground_shows_no_sky_between_bumpy_cells_and_their_neighbours) {
    set_terrain(test::grid(129, 129, [](int column, int row) {
        return static_cast<float>(3 * std::sin(column * 0.3) * std::cos(row * 0.23));
    }));
    view->hf_vis.colormap.set_two_color_ramp({1, 1, 1}, {1, 1, 1});
    view->lights_linked = false;
    pane().aspects.general.solid.lighting = lighting_level::quick;
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    pane().aspects.objects.background.sky = {1, 0, 1};
    pane().set_light_position({0, 100, 0});
    view->camera.position = {0, 30, 0};
    view->camera.look_at({0, 0, 15});
    view->camera.fov = 60;

    for (const bool opengl : {true, false}) {
        settings.use_opengl = opengl;
        for (const bool bumpy : {false, true}) {
            settings.bumpy_terrain = bumpy;
            render_scanline_picture(pane(), settings);
            EXPECT_EQ(sky_pixels(), 0) << (bumpy ? "bumpy" : "plain") << (opengl ? ", OpenGL" : ", software");
        }
    }
}

// Flat ground seen straight down, lit by OpenGL from (L, L, 0) however far: the light comes in at 45 degrees
// everywhere, 255 x 0.7071 = 180, and from straight above, 255.
TEST_F(scanline_opengl, a_light_however_far_shines_from_its_direction) {
    set_terrain(heightfield(129, 129));
    view->hf_vis.colormap.set_two_color_ramp({1, 1, 1}, {1, 1, 1});
    view->lights_linked = false;
    pane().aspects.general.solid.lighting = lighting_level::quick;
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    view->camera.position = {0, 100, 0};
    view->camera.orientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    view->camera.fov = 60;
    for (const float far : {1e20f, 1e30f}) {
        pane().set_light_position({far, far, 0});
        render_scanline_picture(pane(), settings);
        for (const auto& [x, y] : {std::pair{200, 200}, {20, 380}}) {
            EXPECT_NEAR(pane().scene_dib().color_at(x, y).green, 180, 2) << far;
        }
        pane().set_light_position({0, far, 0});
        render_scanline_picture(pane(), settings);
        EXPECT_NEAR(pane().scene_dib().color_at(20, 380).green, 255, 1) << far;
    }
}

// The status bar's meter, which runs a check the first time it moves while a rendering is going on.
class watching_bar : public auxilliary_status_bar {
public:
    std::function<void()> on_first_move;

private:
    void paintEvent(QPaintEvent* event) override {
        if (in_progress() && progress() > 0 && on_first_move) std::exchange(on_first_move, {})();
        auxilliary_status_bar::paintEvent(event);
    }
};

// Flat white ground of 257 posts a side, from -128 to 128, seen straight down from 250 with a field of view of 60
// degrees: the picture sees 144 to either side, so the ground, 288 / 400 of a pixel to a unit, takes the middle of the
// picture and each row of cells one or two rows of pixels. The window is filled with blue beforehand; the rows of the
// rendering that reach it are magenta sky and grey ground. The meter first moves after the first row of cells, which
// is where the rendering is to show what it has drawn, and where the Escape that the bar then queues is to stop it:
// only a few rows of ground may have reached the window then, and the rendering ends with no more in the picture.
TEST_F(scanline_opengl, each_row_is_shown_and_a_cancel_heard_as_soon_as_it_is_drawn) {
    set_terrain(heightfield(257, 257));
    view->hf_vis.colormap.set_two_color_ramp({1, 1, 1}, {1, 1, 1});
    view->lights_linked = false;
    pane().aspects.general.solid.lighting = lighting_level::quick;
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    pane().aspects.objects.background.sky = {1, 0, 1};
    pane().set_light_position({0, 100, 0});
    view->camera.position = {0, 250, 0};
    view->camera.orientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    view->camera.fov = 60;
    settings.bumpy_terrain = false;

    watching_bar bar;
    bar.resize(600, 24);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    dib& window = pane().surface().window_image();
    ASSERT_TRUE(window.is_created());
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) window.set_pixel24(x, y, {0, 0, 255});
    }
    const auto is_ground = [](packed_color color) {
        return !is_sky(color) && !(color.red == 0 && color.green == 0 && color.blue == 255);
    };
    constexpr int a_few_rows = 8 * 400;
    int ground_on_first_move = -1;
    bar.on_first_move = [&] {
        ground_on_first_move = count_pixels(window, is_ground);
        QCoreApplication::postEvent(&pane().surface(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    EXPECT_THROW(render_scanline_picture(pane(), settings), user_cancelled_process);
    EXPECT_GT(ground_on_first_move, 0);
    EXPECT_LT(ground_on_first_move, a_few_rows);
    const int ground_at_the_end = count_pixels(pane().scene_dib(), is_ground);
    EXPECT_GT(ground_at_the_end, 0);
    EXPECT_LT(ground_at_the_end, a_few_rows);
}

}  // namespace
