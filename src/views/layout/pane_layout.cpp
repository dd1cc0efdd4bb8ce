/*
 * Splits the host along one axis into the map's area, the bar and the scene's area. The map extent
 * is the one that is carried over; layout_panes derives the scene extent from it and moves the
 * windows. New host sizes and bar drags go through set_first_extent, which clamps, while rearrange
 * and resize_scene_to lay out the map extent as it stands.
 */
#include "views/layout/pane_layout.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <algorithm>

#include "foundation/numbers/to_int.h"
#include "settings/prefs.h"
#include "views/overlay_options.h"

namespace mesaform {
namespace {

constexpr int min_extent = 50;
constexpr int default_map_width = 260;
constexpr int default_map_height = 150;

int bar_width() {
    return preferences().ui.splitter_width;
}

// At 150 percent scaling the normal height of 22 becomes 33; the large height ignores the scaling.
// The constructor reads this once, so a layout keeps its panel height.
int preferred_panel_height() {
    constexpr int normal_height = 22;
    constexpr int large_height = 42;
    return uses_large_panels() ? large_height : normal_height * preferences().ui.widget_scaling_percent / 100;
}

// The part of `whole` that `part` was of `old_whole`.
int same_share(int part, int old_whole, int whole) {
    // The division is done in double, as an int one would give 0 for a part smaller than its
    // whole.
    return quorin::to_int(whole * (static_cast<double>(part) / old_whole) + 0.5);
}

QWidget& frame_of(QWidget& widget) {
    QWidget* frame = &widget;
    while (!frame->isWindow() && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
    return *frame;
}

}  // namespace

pane_layout::pane_layout(QWidget& host, pane_windows map, pane_windows scene)
    : host_(host), map_(map), scene_(scene), bar_(host), panel_height_(preferred_panel_height()) {
    arrangement_.horzlayout = preferences().views.horizontal_layout;
    arrangement_.show_map_panel = arrangement_.show_scene_panel = preferences().map_pane.show_control_panel;
    bar_.on_moved = [this](int position) { set_first_extent(position); };
}

void pane_layout::rearrange(const pane_arrangement& wanted) {
    // Measured before the arrangement changes, because extent_of follows its direction. A map 260
    // wide in a host of 1000 by 500 becomes about 130 high.
    const int old_whole = extent_of(host_.size());
    arrangement_ = wanted;
    if (map_extent_ <= 0 || old_whole <= 0) return;  // the first size is still to come
    map_extent_ = same_share(map_extent_, old_whole, extent_of(host_.size()));
    layout_panes();
}

void pane_layout::host_resized() {
    if (host_.size().isEmpty()) return;
    if (keep_map_size_) return layout_panes();

    const int whole = extent_of(host_.size());
    // Holds before the first layout, and also after a host too small to leave the scene anything;
    // the map then starts again from its default.
    if (map_extent_ <= 0 || scene_extent_ <= 0) {
        map_extent_ = arrangement_.horzlayout ? default_map_width : default_map_height;
        scene_extent_ = whole - map_extent_;
    }
    const int first = arrangement_.map_second ? scene_extent_ : map_extent_;
    set_first_extent(same_share(first, map_extent_ + bar_width() + scene_extent_, whole));
}

void pane_layout::resize_scene_to(QSize size) {
    // A host_resized that comes while the frame changes size must not rescale the map.
    const QScopedValueRollback keep(keep_map_size_, true);
    QWidget& frame = frame_of(host_);
    if (frame.isMaximized() || frame.isMinimized()) frame.showNormal();

    // For a scene of 640 by 480 beside a map 260 wide, with a panel of 22 and a bar of 4, the host
    // must be 904 by 502.
    QSize wanted = size + QSize(0, arrangement_.show_scene_panel ? panel_height_ : 0);
    (arrangement_.horzlayout ? wanted.rwidth() : wanted.rheight()) += map_extent_ + bar_width();

    // The second pass makes up for a frame whose border changes with its size.
    for (int pass = 0; pass < 2 && host_.size() != wanted; ++pass) {
        if (frame.layout()) frame.layout()->activate();
        frame.resize(frame.size() + wanted - host_.size());
    }
    layout_panes();
}

QRect pane_layout::strip(int start, int extent) const {
    extent = std::max(extent, 0);
    return arrangement_.horzlayout ? QRect(start, 0, extent, host_.height()) : QRect(0, start, host_.width(), extent);
}

void pane_layout::set_first_extent(int extent) {
    const int whole = extent_of(host_.size());
    // The upper bound is applied last and wins in a host smaller than twice min_extent, where
    // std::clamp would be undefined: a host of 80 gives 30. strip turns a negative extent into 0.
    extent = std::min(std::max(extent, min_extent), whole - min_extent);
    map_extent_ = arrangement_.map_second ? whole - extent - bar_width() : extent;
    layout_panes();
}

void pane_layout::layout_panes() {
    scene_extent_ = extent_of(host_.size()) - map_extent_ - bar_width();
    const bool map_second = arrangement_.map_second;
    const int bar_start = map_second ? scene_extent_ : map_extent_;
    const int second_start = bar_start + bar_width();

    bar_.set_upright(arrangement_.horzlayout);
    bar_.setGeometry(strip(bar_start, bar_width()));
    place(map_, strip(map_second ? second_start : 0, map_extent_), arrangement_.show_map_panel);
    place(scene_, strip(map_second ? 0 : second_start, scene_extent_), arrangement_.show_scene_panel);
}

void pane_layout::place(const pane_windows& windows, QRect area, bool show_panel) const {
    if (show_panel) {
        windows.panel.setGeometry(area.x(), area.y(), area.width(), panel_height_);
        // In an area lower than the panel, the pane gets a height of 0, not a negative one.
        area.setTop(area.top() + std::min(panel_height_, area.height()));
    }
    windows.panel.setVisible(show_panel);
    windows.pane.setGeometry(area);
}

}  // namespace mesaform
