/*
 * Centres a picture in the widget, lets a subclass draw over a copy of it, and turns mouse events
 * into points of the fitted rectangle. `set_image` works out that rectangle from the subclass's
 * domain size, and the mouse handlers subtract its corner. A left press starts a drag that lasts
 * until the left release; moves outside a drag are hovers.
 */
#include "ui/controls/dib_browse_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "foundation/drawing/drawing_context.h"
#include "foundation/numbers/to_int.h"
#include "platform/screen/dib_image.h"

namespace quorin {
namespace {

pixel_rect fit_domain(float domain_width, float domain_height, int_size picture) {
    if (picture.cell_count() == 0 || (domain_width == 0 && domain_height == 0)) return {};
    // The direction with the larger ratio fills the picture. A domain of 200 by 100 in a picture
    // of 100 by 100 has the ratios 2 and 1, so the scale is 0.5 and the result is 100 by 50 at (0,
    // 25).
    const float scale = 1 / std::max(domain_width / static_cast<float>(picture.width),
                                     domain_height / static_cast<float>(picture.height));
    const int width = to_int(domain_width * scale);
    const int height = to_int(domain_height * scale);
    return pixel_rect::at((picture.width - width) / 2, (picture.height - height) / 2, width, height);
}

}  // namespace

dib_browseWnd::dib_browseWnd(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held, and `on_hover` would not be
    // called.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void dib_browseWnd::set_image(const dib& image) {
    source_image_ = image;
    // The rectangle is computed only here, so a change of the domain's size needs another
    // `set_image`.
    fitted_rect_ = fit_domain(static_cast<float>(domain_width()), static_cast<float>(domain_height()), image.size());
    updateGeometry();
    update();
}

QPoint dib_browseWnd::picture_corner() const {
    return {(width() - source_image_.width()) / 2, (height() - source_image_.height()) / 2};
}

int_point dib_browseWnd::domain_point(const QMouseEvent& event) const {
    // The point is not clamped: beside the rectangle, or in a drag that leaves the widget, it can
    // be negative or too large.
    return to_int_point(event.pos() - picture_corner()) - fitted_rect_.top_left();
}

void dib_browseWnd::paintEvent(QPaintEvent*) {
    if (!source_image_.is_created()) return;
    final_image_.create(source_image_.width(), source_image_.height());
    final_image_.dc().blit({0, 0}, source_image_);
    draw_overlay(final_image_);
    QPainter painter(this);
    draw_dib(painter, picture_corner(), final_image_);
}

void dib_browseWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    on_press(domain_point(*event));
}

void dib_browseWnd::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        on_drag(domain_point(*event));
    } else {
        on_hover(domain_point(*event));
    }
}

void dib_browseWnd::mouseReleaseEvent(QMouseEvent* event) {
    // The drag has ended before `on_release` runs, and a left release without a press is ignored.
    if (event->button() == Qt::LeftButton && std::exchange(dragging_, false)) on_release(domain_point(*event));
    if (event->button() == Qt::RightButton && !dragging_) on_context_click(domain_point(*event));
}

}  // namespace quorin
