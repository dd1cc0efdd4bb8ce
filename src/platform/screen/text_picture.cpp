#include "platform/screen/text_picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <climits>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

constexpr int lightest_weight = 1;
constexpr int heaviest_weight = 1000;

QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Without NoAntialias the engine smooths small text, which then has no pixel of pure black.
QFont qt_font(const text_font& font, int scale) {
    QFont made;
    if (!font.face.empty()) made.setFamilies({to_qstring(font.face)});
    const long long pixels = static_cast<long long>(font.pixel_size()) * scale;
    if (pixels <= 0 || pixels > INT_MAX) throw range_error();
    made.setPixelSize(static_cast<int>(pixels));
    const int weight = font.weight == 0 ? text_font::normal_weight : font.weight;
    made.setWeight(static_cast<QFont::Weight>(std::clamp(weight, lightest_weight, heaviest_weight)));
    made.setItalic(font.italic);
    // Weight and slant alone would take a condensed or expanded style at the usual width.
    if (!font.style.empty()) made.setStyleName(to_qstring(font.style));
    made.setStyleStrategy(QFont::NoAntialias);
    return made;
}

// Measured on a picture of our own, so that no screen's resolution takes part.
QImage& measuring_device() {
    static QImage device(1, 1, QImage::Format_Grayscale8);
    return device;
}

}  // namespace

int text_font::pixel_size() const {
    if (height == 0) return default_height;
    if (height == INT_MIN) return INT_MAX;
    return height < 0 ? -height : height;
}

int_size measure_text(const text_font& font, std::string_view text) {
    const QFontMetrics metrics(qt_font(font, 1), &measuring_device());
    return {metrics.horizontalAdvance(to_qstring(text)), metrics.height()};
}

dib draw_text(const text_font& font, std::string_view text, int_size size, int scale) {
    dib picture(size.width, size.height, 8);
    QImage image(picture.bits(), picture.width(), picture.height(), static_cast<qsizetype>(picture.stride()),
                 QImage::Format_Grayscale8);
    if (image.isNull()) throw range_error();
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(qt_font(font, scale));
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(QPoint(0, painter.fontMetrics().ascent()), to_qstring(text));
    painter.end();
    return picture;
}

}  // namespace quorin
