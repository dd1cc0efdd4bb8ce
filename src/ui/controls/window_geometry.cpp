#include "ui/controls/window_geometry.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

#include "ui/ui_text.h"

namespace quorin {

QFont tahoma8_font() {
    QFont font("Tahoma");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

bool font_exists(std::string_view face) {
    return QFontDatabase::families().contains(to_qt(face), Qt::CaseInsensitive);
}

int text_width(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

QString abbreviate_text(const QString& text, const QWidget& window) {
    constexpr qsizetype head = 3;
    const int room = window.contentsRect().width() - 3;
    QString shown = text;
    for (qsizetype tail = head + 1; tail <= text.size() && text_width(shown, window.font()) > room; ++tail) {
        shown = text.left(head) + "..." + text.mid(tail);
    }
    return shown;
}

void move_control(QWidget& window, int x, int y, placement how) {
    window.move(QPoint(x, y) + (how == placement::relative ? window.pos() : QPoint()));
}

void resize_control(QWidget& window, int width, int height, placement how) {
    window.resize(QSize(width, height) + (how == placement::relative ? window.size() : QSize(0, 0)));
}

}  // namespace quorin
