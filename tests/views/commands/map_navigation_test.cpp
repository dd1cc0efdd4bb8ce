// The Navigate Map window.
#include <gmock/gmock.h>

#include "support/view_fixture.h"
#include "views/commands/map_navigation_dialog.h"
#include "views/map/map_pane.h"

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

// The window that the dialog remembers may be larger than the least one, and on a screen that scales it mostly is.
TEST_F(map_navigation, the_miniature_fills_the_dialog_as_it_grows) {
    user.expect("Navigator", [](test::dialog_driver& dialog) {
        auto& window = static_cast<map_navigation_window&>(dialog.control("Miniature"));
        const QSize least = window.size();
        dialog.window().resize(dialog.window().size() + QSize(150, 100));
        test::settle();
        EXPECT_EQ(window.size(), least + QSize(150, 100));
        window.grab();
        // Square, so the narrower side sets it, less the border of 2 on each side.
        EXPECT_EQ(window.miniature_rect().width(), least.width() + 100 - 4);
        dialog.ok();
    });
    test::run_command("map.navigate", *view);
}

}  // namespace
