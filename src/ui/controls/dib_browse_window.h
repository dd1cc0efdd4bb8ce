// Shows a picture of some rectangular domain, such as the overview of a dataset, for a subclass to draw over and to
// take clicks and drags on.
#pragma once

#include <QWidget>

#include "foundation/drawing/dib.h"

namespace quorin {

class dib_browseWnd : public QWidget {
public:
    explicit dib_browseWnd(QWidget* parent = nullptr);

    void set_image(const dib& image);

    // Where the domain lies in the picture: it fills one direction and is centred in the other.
    const pixel_rect& fitted_rect() const { return fitted_rect_; }
    int_size get_fitted_size() const { return fitted_rect_.size(); }

    QSize sizeHint() const override { return {source_image_.width(), source_image_.height()}; }

protected:
    virtual unsigned domain_width() const = 0;
    virtual unsigned domain_height() const = 0;
    bool has_domain() const { return domain_width() != 0; }

    // Gets a fresh copy of the picture for every paint.
    virtual void draw_overlay(dib& /*picture*/) {}

    // The points count from the top left corner of the fitted rectangle.
    virtual void on_press(int_point) {}
    virtual void on_hover(int_point) {}
    virtual void on_drag(int_point) {}
    virtual void on_release(int_point) {}
    virtual void on_context_click(int_point) {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint picture_corner() const;
    int_point domain_point(const QMouseEvent& event) const;

    dib source_image_;
    dib final_image_;
    pixel_rect fitted_rect_;
    bool dragging_ = false;
};

}  // namespace quorin
