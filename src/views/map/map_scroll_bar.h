// One of the map's two scroll bars. It spans the heightfield and a margin on either side, whatever the zoom.
#pragma once

#include <QScrollBar>
#include <functional>

namespace mesaform {

class map_geometry;

class map_scroll_bar : public QScrollBar {
public:
    static constexpr int range = 32760;  // with the page counted in

    // `scroll` is told by how many pixels the user wants the map moved.
    map_scroll_bar(Qt::Orientation direction, const map_geometry& map, std::function<void(int pixels)> scroll,
                   QWidget* parent);

    void follow_map();

private:
    // In pixels, along this bar's direction.
    struct axis {
        int pane = 0;
        int pan = 0;
        float grid = 0;
        int total = 1;     // the grid with its margins
        float extent = 1;  // the same, but not rounded for a small grid
    };

    axis measure() const;
    int distance_for(int action) const;

    const map_geometry& map_;
};

}  // namespace mesaform
