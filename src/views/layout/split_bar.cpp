/*
 * Follows a drag with a rubber band while the bar itself stays put; moving the bar is left to
 * whoever handles on_moved. A left press starts the drag, moves shift the band along one axis, and
 * end_drag finishes it, on release or when the window is deactivated or blocked. The on_splitting
 * calls bracket the drag, and on_moved comes after them.
 */
#include "views/layout/split_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

#include "foundation/errors/catch_ladder.h"

namespace mesaform {

split_bar::split_bar(QWidget& host) : QWidget(&host), band_(new QRubberBand(QRubberBand::Line, &host)) {
    set_upright(true);
}

void split_bar::set_upright(bool upright) {
    upright_ = upright;
    setCursor(upright ? Qt::SplitHCursor : Qt::SplitVCursor);
    update();
}

bool split_bar::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::WindowBlocked) end_drag();
    return QWidget::event(event);
}

void split_bar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int thickness = upright_ ? width() : height();
    const auto draw_line = [&](int across, const QColor& color) {
        painter.fillRect(upright_ ? QRect(across, 0, 1, height()) : QRect(0, across, width(), 1), color);
    };
    painter.fillRect(rect(), palette().button());
    draw_line(0, palette().color(QPalette::Light));
    draw_line(thickness - 2, palette().color(QPalette::Dark));
    draw_line(thickness - 1, Qt::black);
}

void split_bar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    splitting_ = true;
    if (on_splitting) on_splitting(true);
    drag_offset_ = event->pos();
    band_->setGeometry(geometry());
    band_->raise();
    band_->show();
}

void split_bar::mouseMoveEvent(QMouseEvent* event) {
    if (!splitting_) return;
    follow(event->pos());
    // The button is up although no release came here, so the drag must not go on.
    if (!event->buttons().testFlag(Qt::LeftButton)) end_drag();
}

void split_bar::mouseReleaseEvent(QMouseEvent* event) {
    if (!splitting_ || event->button() != Qt::LeftButton) return;
    follow(event->pos());
    end_drag();
}

void split_bar::follow(QPoint pointer) {
    const QPoint moved = pointer - drag_offset_;
    // Pointer positions are relative to the resting bar: gripped at 2 and now at 52, a bar at 300
    // puts the band at 350.
    band_->move(pos() + (upright_ ? QPoint(moved.x(), 0) : QPoint(0, moved.y())));
}

void split_bar::end_drag() {
    if (!splitting_) return;
    // Cleared before the callbacks, so that an event they cause cannot end the same drag twice.
    splitting_ = false;
    band_->hide();
    if (on_splitting) on_splitting(false);
    if (on_moved) quorin::run_guarded([this] { on_moved(upright_ ? band_->x() : band_->y()); });
}

}  // namespace mesaform
