// Shares a view's window between the two panes, their panels, and the bar between them.
//
// A pane's area is the pane with its panel. An extent is a width when the panes lie side by side, else a height.
#pragma once

#include <QRect>
#include <QSize>

#include "views/layout/split_bar.h"

namespace mesaform {

struct pane_arrangement {
    bool horzlayout = true;  // side by side
    bool map_second = true;  // right of the scene, or below it
    bool show_map_panel = true;
    bool show_scene_panel = true;

    bool operator==(const pane_arrangement&) const = default;
};

class pane_layout {
public:
    struct pane_windows {
        QWidget& pane;
        QWidget& panel;
    };

    // Starts with the arrangement of the preferences. The four windows are children of `host`.
    pane_layout(QWidget& host, pane_windows map, pane_windows scene);

    const pane_arrangement& arrangement() const { return arrangement_; }
    int panel_height() const { return panel_height_; }
    split_bar& bar() { return bar_; }

    // When the direction changes, the map keeps its share of the window.
    void rearrange(const pane_arrangement& wanted);

    // The split keeps its proportion.
    void host_resized();

    // Sizes the host's frame window so that the scene pane gets this size, and the map keeps its extent.
    void resize_scene_to(QSize size);

private:
    int extent_of(QSize size) const { return arrangement_.horzlayout ? size.width() : size.height(); }
    QRect strip(int start, int extent) const;
    void set_first_extent(int extent);
    void layout_panes();
    void place(const pane_windows& windows, QRect area, bool show_panel) const;

    QWidget& host_;
    pane_windows map_;
    pane_windows scene_;
    split_bar bar_;
    pane_arrangement arrangement_;
    int panel_height_;

    int map_extent_ = 0;  // both as last laid out
    int scene_extent_ = 0;
    bool keep_map_size_ = false;
};

}  // namespace mesaform
