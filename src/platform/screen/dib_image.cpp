/*
 * Converts between bitmaps and Qt images and paints bitmaps with a QPainter. A shared helper wraps
 * a bitmap's bytes in a QImage without copying; to_qimage makes an independent copy of that, while
 * draw_dib uses it directly where the row order allows.
 */
#include "platform/screen/dib_image.h"

#include <QPainter>
#include <cstring>

namespace quorin {
namespace {

// Entry 0 must be grey 0, entry 1 grey 1 and so on. Such a palette says nothing that the pixel
// values don't, so the image can do without a table.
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
    // The image borrows the bitmap's bytes and must not outlive them.
    QImage image(bits, bitmap.width(), bitmap.height(), static_cast<qsizetype>(bitmap.stride()), format_of(bitmap));
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8) {
        QList<QRgb> table;
        for (const packed_color entry : bitmap.palette_colors()) table.append(to_qcolor(entry).rgb());
        image.setColorTable(table);
    }
    return image;
}

}  // namespace

QImage to_qimage(const dib& bitmap) {
    // The copy owns its pixels, so the result may outlive the bitmap. A bottom-up bitmap is then
    // flipped, because a QImage starts at the top.
    QImage copy = image_on(bitmap.bits(), bitmap).copy();
    return bitmap.is_top_down() ? copy : std::move(copy).mirrored();
}

dib to_dib(const QImage& image) {
    if (image.isNull()) return {};
    const QImage converted = image.convertToFormat(QImage::Format_BGR888);
    // The source was not null, so a null result is taken as a lack of memory.
    if (converted.isNull()) throw std::bad_alloc();
    dib bitmap(image.width(), image.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        // Row by row, because the two may pad their rows differently; only the three bytes of each
        // pixel are copied.
        std::memcpy(bitmap.row(y), converted.constScanLine(y), std::size_t{3} * bitmap.width());
    }
    return bitmap;
}

void draw_dib(QPainter& painter, QPoint corner, const dib& bitmap) {
    draw_dib(painter, corner, bitmap, bitmap.bounds());
}

void draw_dib(QPainter& painter, QPoint corner, const dib& bitmap, const pixel_rect& area) {
    if (area.is_empty()) return;
    // A bottom-up bitmap is copied and flipped whole, even for a small area, so that `area` counts
    // from the top in both cases.
    const QImage upright = bitmap.is_top_down() ? image_on(bitmap.bits(), bitmap) : to_qimage(bitmap);
    painter.drawImage(corner, upright, to_qrect(area));
}

}  // namespace quorin
