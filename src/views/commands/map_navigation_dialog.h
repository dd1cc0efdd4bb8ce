// The whole heightfield in miniature, with the markers and a frame around what the map pane shows. Dragging the frame
// pans the map pane.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "foundation/geometry/int_rect.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class hf_shading_context;
class map_pane;
class view;

class map_navigation_window : public QWidget {
public:
    // Both must outlive the window. The map pane is what it reads its place from at the start, and what it pans.
    map_navigation_window(map_pane& map, const hf_shading_context& shading);

    // The frame, in the window's pixels, as the last paint drew it; empty when all of the heightfield is in view.
    const QRect& frame() const { return frame_; }
    // Where the miniature lies in the window.
    QRect miniature_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct scale;
    scale measure() const;
    void draw_miniature(const scale& at);
    void place_frame(const scale& at);
    void drag_to(QPoint point);
    void pan_map();

    // The map pane follows a drag at most ten times a second, and always to where the button was let go.
    static constexpr int pan_interval_ms = 100;

    map_pane& map_;
    const hf_shading_context& shading_;
    QImage miniature_;
    QPoint frame_centre_;  // (0, 0) until placed
    QRect frame_;
    quorin::int_point view_corner_;  // the heixel at the map pane's top left
    quorin::int_size view_size_{1, 1};
    QTimer pan_timer_;
    bool pan_pending_ = false;
};

class map_navigation_dialog : public quorin::CRuggedDialog {
public:
    // `place` is where the dialog opens, in screen pixels; every move and resize is written back to it.
    map_navigation_dialog(view& shown, quorin::int_rect& place);
    ~map_navigation_dialog() override;

    map_navigation_window& window() const { return *window_; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void record_place();

    std::unique_ptr<hf_shading_context> shading_;
    map_navigation_window* window_ = nullptr;
    quorin::int_rect& place_;
};

}  // namespace mesaform
