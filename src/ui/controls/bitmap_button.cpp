/*
 * Draws a stored picture at the widget's top left corner and, with the keyboard focus, the style's
 * focus frame over it; clicks and keys stay with QAbstractButton.
 */
#include "ui/controls/bitmap_button.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <utility>

#include "platform/screen/dib_image.h"

namespace quorin {

bitmap_button::bitmap_button(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

void bitmap_button::set_image(dib image) {
    image_ = std::move(image);
    // The size policy is fixed, so a layout has to ask for `sizeHint` again.
    updateGeometry();
    update();
}

void bitmap_button::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    if (image_.is_created()) draw_dib(painter, {0, 0}, image_);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace quorin
