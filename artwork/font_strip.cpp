/*
 * Draws a bitmap font as one row of glyphs in a gray picture, with its metrics coded as marker
 * pixels along the top row and the left column, and lists as text how far pairs of characters are
 * kerned. Both take DejaVu Sans from one helper, which throws if Qt would substitute another font.
 * The picture's width is known after the last glyph, so a strip with room to spare is drawn first
 * and then copied to gray, cut to the part in use.
 */
#include "font_strip.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr char first_code = ' ';
constexpr int last_code = 127;
constexpr int degree_sign = 0xB0;
constexpr int spacing = 1;
constexpr uchar marker = 255;
constexpr uchar overhang_marker = 127;

QFont strip_font(int pixel_size, QFont::HintingPreference hinting) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixel_size);
    font.setHintingPreference(hinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    if (QFontInfo(font).family() != font.family()) throw std::runtime_error("the font DejaVu Sans is not installed");
    return font;
}

}  // namespace

QImage render_font_strip(int pixel_size) {
    const QFont font = strip_font(pixel_size, QFont::PreferFullHinting);
    const QFontMetrics metrics(font);
    const int top = 1;
    // With an ascent of 12 and a descent of 3, the glyphs fill rows 1 to 15, the capitals stand on
    // row 12, and bottom is 16.
    const int baseline = top + metrics.ascent() - 1;  // the lowest row of the capitals
    const int bottom = baseline + 1 + metrics.descent();

    QImage strip(2 * pixel_size * (last_code - first_code + 1), bottom + 2, QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter painter(&strip);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const auto mark = [&](int x, int y, uchar value) { painter.fillRect(x, y, 1, 1, QColor(value, value, value)); };

    int x = 1;
    for (int code = first_code; code <= last_code; ++code) {
        const QChar letter(code == last_code ? degree_sign : code);  // in the place of a control character
        const QRect ink = metrics.boundingRect(letter);
        const int indent = std::max(-ink.left(), 0);  // a glyph can't begin left of the pen
        const int advance = indent + metrics.horizontalAdvance(letter);
        // The cell must hold ink that reaches past the advance. With no indent, an advance of 8
        // and ink up to column 8, the width is max(7, 9) = 9 and the overhang 9 + 1 - 8 = 2.
        const int width = std::max(advance - spacing, indent + ink.right() + 1);
        const int overhang = width + spacing - advance;

        // Keeps ink out of the neighbouring cells and the marker row.
        painter.setClipRect(x, top, width, bottom - top);
        painter.drawText(x + indent, baseline + 1, letter);
        painter.setClipping(false);
        x += width;
        if (overhang > 0) mark(x - 1 - overhang, 0, overhang_marker);
        mark(x - 1, 0, marker);
    }
    mark(0, 0, spacing);
    for (const int row : {top, baseline, bottom}) mark(0, row, marker);
    painter.end();

    // By hand, since a conversion might go through linear light and change the markers.
    QImage gray(x, strip.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y)
        for (int column = 0; column < x; ++column) gray.scanLine(y)[column] = uchar(qGreen(strip.pixel(column, y)));
    return gray;
}

QByteArray list_kerning_pairs(int pixel_size) {
    const QFontMetricsF metrics(strip_font(pixel_size, QFont::PreferNoHinting));
    QString text = "# first character, second character, pixels\n";
    for (char first = '!'; first <= '~'; ++first) {
        for (char second = '!'; second <= '~'; ++second) {
            const QString pair = QString(QChar(first)) + QChar(second);
            // Unhinted advances of 9.6 and 8.9, and 17.3 for the pair, give -1.2, which is written
            // as -1.
            const int pixels = qRound(metrics.horizontalAdvance(pair) - metrics.horizontalAdvance(pair[0]) -
                                      metrics.horizontalAdvance(pair[1]));
            if (pixels != 0) text += QString::asprintf("%c %c %d\n", first, second, pixels);
        }
    }
    return text.toLatin1();
}
