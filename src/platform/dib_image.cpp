#include "platform/dib_image.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstring>

#include "foundation/drawing/drawing_context.h"

namespace quorin {
namespace {

bool has_grey_ramp(const dib& bitmap) {
    std::uint8_t level = 0;
    for (const packed_color entry : bitmap.palette_colors()) {
        if (entry != packed_color::grey(level++)) return false;
    }
    return true;
}

QImage::Format format_of(const dib& bitmap) {
    switch (bitmap.bits_per_pixel()) {
        case 1: return QImage::Format_Mono;
        case 8: return has_grey_ramp(bitmap) ? QImage::Format_Grayscale8 : QImage::Format_Indexed8;
        case 16: return QImage::Format_RGB555;
        default: return QImage::Format_BGR888;
    }
}

// An image on constant bytes copies them before anything changes it.
template <class Byte>
QImage image_on(Byte* bits, const dib& bitmap) {
    if (!bitmap.is_created()) return {};
    QImage image(bits, bitmap.width(), bitmap.height(), static_cast<qsizetype>(bitmap.stride()), format_of(bitmap));
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8) {
        QList<QRgb> table;
        for (const packed_color entry : bitmap.palette_colors()) table.append(to_qcolor(entry).rgb());
        image.setColorTable(table);
    }
    return image;
}

QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

packed_color blend(packed_color under, packed_color over, int coverage) {
    const auto mix = [coverage](int from, int to) {
        return static_cast<std::uint8_t>((from * (255 - coverage) + to * coverage + 127) / 255);
    };
    return {mix(under.red, over.red), mix(under.green, over.green), mix(under.blue, over.blue)};
}

}  // namespace

QImage wrap_image(dib& bitmap) {
    return image_on(bitmap.bits(), bitmap);
}

QImage to_qimage(const dib& bitmap) {
    QImage copy = image_on(bitmap.bits(), bitmap).copy();
    return bitmap.is_top_down() ? copy : std::move(copy).mirrored();
}

dib to_dib(const QImage& image) {
    if (image.isNull()) return {};
    const QImage converted = image.convertToFormat(QImage::Format_BGR888);
    if (converted.isNull()) throw std::bad_alloc();
    dib bitmap(image.width(), image.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        std::memcpy(bitmap.row(y), converted.constScanLine(y), std::size_t{3} * bitmap.width());
    }
    return bitmap;
}

void draw_dib(QPainter& painter, QPoint corner, const dib& bitmap) {
    draw_dib(painter, corner, bitmap, bitmap.bounds());
}

void draw_dib(QPainter& painter, QPoint corner, const dib& bitmap, const pixel_rect& area) {
    if (area.is_empty()) return;
    const QImage upright = bitmap.is_top_down() ? image_on(bitmap.bits(), bitmap) : to_qimage(bitmap);
    painter.drawImage(corner, upright, to_qrect(area));
}

int_size text_size(std::string_view text, const QFont& font) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(to_qstring(text)), metrics.height()};
}

void draw_text(drawing_context& dc, int_point corner, std::string_view text, const QFont& font, packed_color color) {
    const auto [width, height] = text_size(text, font);
    const int overhang = height / 2;  // slanted and accented letters reach out of their box
    const pixel_rect area = pixel_rect::at(corner.x, corner.y, width, height).inflated(overhang).intersected(dc.clip());
    if (area.is_empty()) return;

    QImage coverage(area.width(), area.height(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setFont(font);
        painter.drawText(corner.x - area.left, corner.y - area.top + QFontMetrics(font).ascent(), to_qstring(text));
    }
    for (int y = area.top; y < area.bottom; ++y) {
        const uchar* levels = coverage.constScanLine(y - area.top);
        for (int x = area.left; x < area.right; ++x) {
            if (const int level = levels[x - area.left]) dc.set_pixel(x, y, blend(*dc.get_pixel(x, y), color, level));
        }
    }
}

}  // namespace quorin
