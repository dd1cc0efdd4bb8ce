// The layout of the two panes and the split between them.
#include "views/layout/pane_layout.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "settings/prefs.h"
#include "support/view_fixture.h"

namespace {

using namespace mesaform;

struct split_window : QWidget {
    QWidget map{this};
    QWidget map_panel{this};
    QWidget scene{this};
    QWidget scene_panel{this};
    // Declared last, so the four widgets exist when the layout gets them and outlive it.
    pane_layout panes{*this, {map, map_panel}, {scene, scene_panel}};

    void resizeEvent(QResizeEvent*) override { panes.host_resized(); }

    void open(int width, int height) {
        resize(width, height);
        show();
    }

    void set(bool pane_arrangement::*flag, bool value) {
        pane_arrangement arrangement = panes.arrangement();
        arrangement.*flag = value;
        panes.rearrange(arrangement);
    }

    // Takes hold of the bar in its middle.
    void drag_bar_to(int position) {
        // The move is in the bar's own coordinates, so the bar's position is taken off: from 736
        // to 300 the pointer goes to 2 + 300 - 736 = -434. Both axes get the same target, which
        // serves an upright bar and a level one.
        const QPoint grip(2, 2);
        test::send_drag(panes.bar(), grip, grip + QPoint(position, position) - panes.bar().pos());
    }
};

// Inside another window, so that a new size arrives at once.
struct layout : ::testing::Test {
    QWidget desk;
    // Declared after desk, so it is destroyed first and desk does not try to delete it as a child.
    split_window window;

    layout() {
        desk.show();
        window.setParent(&desk);
    }
};

// The bar is 5 wide and a panel 22 high. A first 1000 takes the default extents, 260 for the map and 740 for the scene,
// which with the bar make 1005: they shrink to 259 and 736.
TEST_F(layout, the_map_starts_narrow_on_either_side) {
    window.open(1000, 700);
    EXPECT_EQ(window.scene_panel.geometry(), QRect(0, 0, 736, 22));
    EXPECT_EQ(window.scene.geometry(), QRect(0, 22, 736, 678));
    EXPECT_EQ(window.panes.bar().geometry(), QRect(736, 0, 5, 700));
    EXPECT_EQ(window.map.geometry(), QRect(741, 22, 259, 678));

    // The map now comes first: its 259 and the bar's 5 put the scene at 264. Without a panel the
    // map takes the full 700.
    window.set(&pane_arrangement::map_second, false);
    window.set(&pane_arrangement::show_map_panel, false);
    EXPECT_EQ(window.map.geometry(), QRect(0, 0, 259, 700));
    EXPECT_FALSE(window.map_panel.isVisible());
    EXPECT_EQ(window.scene.geometry(), QRect(264, 22, 736, 678));
}

TEST_F(layout, the_split_keeps_its_proportion_and_its_margins) {
    window.open(1000, 700);
    window.drag_bar_to(300);
    // 1000 - 5 - 300 = 695. The share kept afterwards is that of the whole window: 300 of 1000
    // becomes 600 of 2000.
    EXPECT_EQ(window.map.width(), 695);
    window.resize(2000, 700);
    EXPECT_EQ(window.scene.width(), 600);

    window.drag_bar_to(-40);
    EXPECT_EQ(window.scene.width(), 50);
    window.drag_bar_to(3000);
    EXPECT_EQ(window.scene.width(), 1950);
    // In a width of 90 the margins of 50 cannot both be kept. The far one wins, which leaves the
    // scene 90 - 50 = 40.
    window.resize(90, 700);
    EXPECT_EQ(window.scene.width(), 40);
}

TEST_F(layout, rotating_keeps_the_maps_share) {
    window.open(1200, 800);
    // The map's side gets 1200 - 5 - 895 = 300, a quarter. Turned, it gets a quarter of 800, which
    // is 200, and the panel takes 22 of that.
    window.drag_bar_to(895);
    window.set(&pane_arrangement::horzlayout, false);
    EXPECT_EQ(window.map_panel.geometry(), QRect(0, 600, 1200, 22));
    EXPECT_EQ(window.map.geometry(), QRect(0, 622, 1200, 178));

    window.drag_bar_to(395);
    window.set(&pane_arrangement::horzlayout, true);
    EXPECT_EQ(window.map.width(), 600);
}

TEST_F(layout, losing_the_window_ends_a_drag_where_it_is) {
    window.open(1000, 700);
    split_bar& bar = window.panes.bar();
    test::send_press(bar, {2, 50});
    test::send_move(bar, {-34, 90}, Qt::LeftButton);
    // The scene keeps its width while the bar is held. The end of the drag applies the way from 2
    // to -34, and 736 - 36 is 700.
    EXPECT_EQ(window.scene.width(), 736);

    QEvent deactivation(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&desk, &deactivation);
    EXPECT_FALSE(bar.splitting());
    EXPECT_EQ(window.scene.width(), 700);
}

TEST(pane_layout, panels_follow_the_widget_scale) {
    // The preference outlasts this test, so 100 comes last and leaves the panel height at 22 for
    // others.
    for (const auto& [percent, height] : {std::pair{50, 11}, {101, 42}, {100, 22}}) {
        preferences().ui.widget_scaling_percent = percent;
        EXPECT_EQ(split_window().panes.panel_height(), height);
    }
}

TEST(pane_layout, resize_scene_sizes_a_maximized_frame_around_the_scene) {
    QMdiArea area;
    area.resize(1200, 800);
    auto* window = new split_window;
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.show();
    frame->showMaximized();
    test::settle();
    const int map_width = window->map.width();

    // The frame has to give up its maximized state to take this size. The map keeps its width, and
    // the scene's 480 with the panel's 22 make 502.
    window->panes.resize_scene_to({640, 480});
    test::settle();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(window->scene.size(), QSize(640, 480));
    EXPECT_EQ(window->size(), QSize(map_width + 5 + 640, 502));
}

}  // namespace
