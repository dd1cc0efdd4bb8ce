// The bar between a view's panes. While it is dragged, a band shows where it will go.
#pragma once

#include <QWidget>
#include <functional>

class QRubberBand;

namespace mesaform {

class split_bar : public QWidget {
public:
    explicit split_bar(QWidget& host);

    // Where its left or top edge was let go, in the host.
    std::function<void(int position)> on_moved;
    std::function<void(bool begun)> on_splitting;

    void set_upright(bool upright);
    bool splitting() const { return splitting_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow(QPoint pointer);
    void end_drag();

    QRubberBand* band_;
    bool upright_ = true;
    bool splitting_ = false;
    QPoint drag_offset_;
};

}  // namespace mesaform
