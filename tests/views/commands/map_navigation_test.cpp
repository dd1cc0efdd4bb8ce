// The Navigate Map window.
#include <gmock/gmock.h>

#include <QTest>
#include <QThread>

#include "settings/prefs.h"
#include "support/view_fixture.h"
#include "views/commands/map_navigation_dialog.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

class map_navigation : public test::view_fixture {
protected:
    map_navigation() {
        open_view();
        test::settle();
    }
};

TEST_F(map_navigation, dragging_the_frame_pans_the_map_and_stops_at_the_edge) {
    view->map().set_zoom(map_zoom{8, 1});  // 64 heixels at 8 pixels each: more than the pane shows
    view->map().scroll_to_heixel({0, 0});
    test::settle();
    ASSERT_EQ(view->map().pane_size(), (int_size{245, 464}));
    ASSERT_EQ(view->map().pane_to_heixel({0, 0}).point, (int_point{0, 0}));

    user.expect("Navigator", [&](test::dialog_driver& dialog) {
        auto& window = static_cast<map_navigation_window&>(dialog.control("Miniature"));
        window.grab();  // paints it
        const QRect miniature = window.miniature_rect();
        ASSERT_FALSE(window.frame().isEmpty());
        const QImage painted = window.grab().toImage();
        EXPECT_EQ(painted.pixel(window.frame().left(), window.frame().center().y()), qRgb(255, 128, 0));
        // Far past the bottom right corner: the frame stays one pixel inside.
        test::send_press(window, miniature.center());
        test::send_move(window, miniature.bottomRight() + QPoint(50, 50), Qt::LeftButton);
        test::send_release(window, miniature.bottomRight() + QPoint(50, 50));
        EXPECT_EQ(window.frame().right(), miniature.right());
        EXPECT_EQ(window.frame().bottom(), miniature.bottom());
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
    const int_point after = view->map().pane_to_heixel({0, 0}).point;
    // The pane shows 245 / 8 = 30 by 464 / 8 = 58 heixels, and the miniature 196 by 196 pixels of 64 / 196 heixels
    // each: a frame of 91 by 177 pixels, whose farthest corner is 105 and 19 pixels in, at heixels 34 and 6.
    EXPECT_EQ(after, (int_point{34, 6}));
}

TEST_F(map_navigation, a_heightfield_that_fits_shows_no_frame) {
    view->map().set_zoom(map_zoom{2, 1});  // 64 heixels take 128 pixels of the 245 by 464
    test::settle();
    user.expect("Navigator", [](test::dialog_driver& dialog) {
        auto& window = static_cast<map_navigation_window&>(dialog.control("Miniature"));
        window.grab();  // paints it
        EXPECT_TRUE(window.frame().isEmpty());
        // Square heightfield, so the miniature is square and centred.
        const QRect miniature = window.miniature_rect();
        EXPECT_EQ(miniature.width(), miniature.height());
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
}

TEST_F(map_navigation, a_drag_pans_at_most_ten_times_a_second_and_always_to_the_release) {
    view->map().set_zoom(map_zoom{8, 1});
    view->map().scroll_to_heixel({0, 0});
    test::settle();
    const auto corner = [&] { return view->map().pane_to_heixel({0, 0}).point; };
    user.expect("Navigator", [&](test::dialog_driver& dialog) {
        auto& window = static_cast<map_navigation_window&>(dialog.control("Miniature"));
        window.grab();
        const QRect miniature = window.miniature_rect();
        const QPoint start = miniature.center() - QPoint(miniature.width() / 4, 0);
        test::send_press(window, start);
        test::send_move(window, start + QPoint(10, 0), Qt::LeftButton);
        const int_point first = corner();
        EXPECT_GT(first.x, 0);  // the first step pans at once
        test::send_move(window, start + QPoint(30, 0), Qt::LeftButton);
        EXPECT_EQ(corner(), first);  // within the 100 ms: the frame moves, the map waits
        QThread::msleep(150);
        test::settle();
        const int_point paced = corner();
        EXPECT_GT(paced.x, first.x);  // and follows once they are over
        test::send_move(window, start + QPoint(40, 0), Qt::LeftButton);
        test::send_release(window, start + QPoint(50, 0));
        EXPECT_GT(corner().x, paced.x);  // the release point is never left waiting

        // A click without a move jumps there.
        test::send_press(window, start);
        test::send_release(window, start);
        EXPECT_LT(corner().x, first.x);
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
}

TEST_F(map_navigation, the_markers_show_in_the_miniature) {
    marker& placed = document.markers.append(document.markers.new_marker());
    placed.set_position(32, 0, 16);
    user.expect("Navigator", [](test::dialog_driver& dialog) {
        auto& window = static_cast<map_navigation_window&>(dialog.control("Miniature"));
        const QImage painted = window.grab().toImage();
        const QRect miniature = window.miniature_rect();
        const double step = 64.0 / miniature.width();  // heixels per pixel, alike both ways on a square
        const QPoint at(static_cast<int>(32 / step + 0.5) + miniature.left(),
                        static_cast<int>(16 / step + 0.5) + miniature.top());
        // Yellow, with a black shadow one pixel to the right and below.
        EXPECT_EQ(painted.pixel(at - QPoint(3, 3)), qRgb(255, 255, 0));
        EXPECT_EQ(painted.pixel(at + QPoint(1, 1)), qRgb(255, 255, 0));
        EXPECT_EQ(painted.pixel(at + QPoint(2, 2)), qRgb(0, 0, 0));
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
}

TEST_F(map_navigation, a_very_narrow_heightfield_still_has_a_row_of_miniature) {
    set_terrain(heightfield(32767, 2));
    view->map().set_zoom(map_zoom{1, 1});
    test::settle();
    user.expect("Navigator", [](test::dialog_driver& dialog) {
        auto& window = static_cast<map_navigation_window&>(dialog.control("Miniature"));
        window.grab();  // paints it, without dividing by a height of 0
        const QRect miniature = window.miniature_rect();
        EXPECT_EQ(miniature.width(), window.width() - 4);
        EXPECT_EQ(miniature.height(), 1);
        EXPECT_FALSE(window.frame().isEmpty());
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
}

TEST_F(map_navigation, its_place_is_a_preference_and_the_scene_panes_place_is_stored_as_the_default) {
    map_navigation_prefs& place = preferences().map_navigation;
    QRect moved;
    user.expect("Navigator", [&](test::dialog_driver& dialog) {
        dialog.window().setGeometry(40, 30, 300, 250);
        moved = dialog.window().geometry();
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
    EXPECT_EQ((int_rect{place.left, place.top, place.right, place.bottom}),
              (int_rect{moved.left(), moved.top(), moved.right(), moved.bottom()}));

    // Over the scene pane, it stands for "wherever the scene pane is".
    user.expect("Navigator", [&](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.window().geometry(), moved);
        const QWidget& scene = view->scene();
        dialog.window().setGeometry(QRect(scene.mapToGlobal(QPoint(0, 0)), scene.size()));
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
    EXPECT_EQ((int_rect{place.left, place.top, place.right, place.bottom}), (int_rect{0, 0, 3600, 3600}));
}

// The window that the dialog remembers may be larger than the least one, and on a screen that scales it mostly is.
TEST_F(map_navigation, the_miniature_fills_the_dialog_as_it_grows) {
    preferences().map_navigation = {};
    preferences().map_navigation.right = 0;  // too small to use: the dialog takes its own size
    preferences().map_navigation.bottom = 0;
    user.expect("Navigator", [](test::dialog_driver& dialog) {
        auto& window = static_cast<map_navigation_window&>(dialog.control("Miniature"));
        const QSize least = window.size();
        dialog.window().resize(dialog.window().size() + QSize(150, 100));
        // A window manager answers a resize when it gets round to it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == least + QSize(150, 100); })) << window.width();
        window.grab();
        // Square, so the narrower side sets it, less the border of 2 on each side.
        EXPECT_EQ(window.miniature_rect().width(), least.width() + 100 - 4);
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
}

}  // namespace
