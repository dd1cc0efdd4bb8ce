#include "ui/controls/significant_digits_wnd.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace quorin {
namespace {

constexpr int normal_pixels = 14;
constexpr int big_percent = 140;

QFont digit_font(int pixels) {
    QFont font("Tahoma");
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

significant_digits_wnd::significant_digits_wnd(QWidget* parent)
    : QWidget(parent),
      normal_font(digit_font(normal_pixels)),
      big_font(digit_font(normal_pixels * big_percent / 100)),
      // Measured at once rather than at the first paint, so that a strip not yet shown still answers hit tests.
      normal_width(QFontMetrics(normal_font).horizontalAdvance('0')),
      big_width(QFontMetrics(big_font).horizontalAdvance('0')) {
    setCursor(Qt::ArrowCursor);
}

QRect significant_digits_wnd::cell_rect(int position) const {
    int left = 0;
    for (int p = position_count - 1; p > position; --p) left += cell_width(p);
    return QRect(QPoint(left, 0), QPoint(left + cell_width(position), height() - 1));
}

int significant_digits_wnd::hit_test(QPoint point) const {
    for (int p = 0; p < position_count; ++p)
        if (cell_rect(p).contains(point)) return p;  // edges included
    return none;
}

QSize significant_digits_wnd::sizeHint() const {
    return {position_count * big_width, QFontMetrics(big_font).height()};
}

void significant_digits_wnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::ButtonText));
    for (int p = 0; p < position_count; ++p) {
        const bool big = is_selected(p);
        painter.setFont(big ? big_font : normal_font);
        const QRect cell = cell_rect(p);
        const int top = big ? cell.top() - 1 : cell.top();
        painter.drawText(QPoint(cell.left(), top + QFontMetrics(painter.font()).ascent()), QString::number(p % 10));
    }
}

void significant_digits_wnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed) return;
    pressed = true;
    press_point = event->position().toPoint();
}

void significant_digits_wnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed) return;
    pressed = false;
    const QPoint release = event->position().toPoint();
    // Every position crossed between press and release, found before any width changes.
    int lowest = none;
    int highest = -1;
    for (int x = std::min(press_point.x(), release.x()); x <= std::max(press_point.x(), release.x()); ++x) {
        const int p = hit_test({x, release.y()});
        if (p == none) continue;
        lowest = std::min(lowest, p);
        highest = std::max(highest, p);
    }
    if (highest < 0) return;
    low = lowest;
    high = highest;
    update();
}

}  // namespace quorin
