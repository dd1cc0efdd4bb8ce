// Where our bitmaps meet Qt's images and painters.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "foundation/drawing/dib.h"

class QPainter;

namespace quorin {

inline QColor to_qcolor(packed_color color) {
    return {color.red, color.green, color.blue};
}

inline packed_color to_packed_color(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

inline int_point to_int_point(QPoint point) {
    return {point.x(), point.y()};
}

inline QRect to_qrect(const pixel_rect& area) {
    return {area.left, area.top, area.width(), area.height()};
}

inline pixel_rect to_pixel_rect(const QRect& area) {
    return pixel_rect::at(area.x(), area.y(), area.width(), area.height());
}

// An upright copy.
QImage to_qimage(const dib& bitmap);

// A top-down 24-bit copy, without the alpha channel; empty for a null image.
dib to_dib(const QImage& image);

// Paints the bitmap, or an area of it, upright with its top left corner at `corner`.
void draw_dib(QPainter& painter, QPoint corner, const dib& bitmap);
void draw_dib(QPainter& painter, QPoint corner, const dib& bitmap, const pixel_rect& area);

}  // namespace quorin
