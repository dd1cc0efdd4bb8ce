/*
 * Copies a picture without alpha in one blit, and lays one with an alpha channel over the pixels
 * already there, one by one.
 */
#include "ui/picture_drawing.h"

#include <QImage>
#include <cstdint>

#include "foundation/drawing/drawing_context.h"
#include "platform/screen/dib_image.h"

namespace quorin {
namespace {

packed_color blend(packed_color below, QRgb above) {
    const int alpha = qAlpha(above);
    const auto mix = [alpha](int from, int to) {
        // The division drops the fraction: 200 over 100 at alpha 128 gives (12700 + 25600) / 255 =
        // 150.
        return static_cast<std::uint8_t>((from * (255 - alpha) + to * alpha) / 255);
    };
    return {mix(below.red, qRed(above)), mix(below.green, qGreen(above)), mix(below.blue, qBlue(above))};
}

}  // namespace

void draw_image_map(drawing_context& dc, int_point corner, const QImage& picture) {
    if (!picture.hasAlphaChannel()) return dc.blit(corner, to_dib(picture));

    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    // Clipping first keeps the subtraction below inside the picture: with a corner at x = -3 and a
    // clip that starts at 0, the first column read is 3.
    const pixel_rect area = pixel_rect::at(corner.x, corner.y, pixels.width(), pixels.height()).intersected(dc.clip());
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const QRgb pixel = pixels.pixel(x - corner.x, y - corner.y);
            if (qAlpha(pixel) != 0) dc.set_pixel(x, y, blend(dc.target().color_at(x, y), pixel));
        }
    }
    dc.flush();
}

}  // namespace quorin
