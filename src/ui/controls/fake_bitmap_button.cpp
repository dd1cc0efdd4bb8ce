/*
 * Paints a button into its owner's widget and tracks its mouse state, without being a widget
 * itself. Changes of the enabled, visible or down state ask the owner to repaint the button's
 * area, and the owner's painting must then call `paint`. The picture is kept at its own resolution
 * and brought to the owner's units only when painted. A press sets `held_`, moves while it is held
 * switch `down_`, and a release inside runs the command.
 */
#include "ui/controls/fake_bitmap_button.h"

#include <QPainter>
#include <QWidget>
#include <utility>

#include "foundation/drawing/drawing_context.h"
#include "platform/screen/dib_image.h"

namespace quorin {
namespace {

constexpr packed_color embossed_grey{172, 168, 153};

// The frame's right and bottom edges lie just outside the button.
QRect with_frame(const pixel_rect& button) {
    // QRect's right() and bottom() are the last column and row inside it, so after this they name
    // the ones just past the button.
    return to_qrect(button).adjusted(0, 0, 1, 1);
}

}  // namespace

fake_bitmap_button::fake_bitmap_button(QWidget& owner, int_size size, int_size image_size, int press_offset,
                                       int picture_scale)
    : owner_(&owner),
      rect_{0, 0, size.width, size.height},
      image_(image_size.width * picture_scale, image_size.height * picture_scale),
      picture_scale_(picture_scale),
      press_offset_(press_offset) {
    set_face_colour(to_packed_color(owner.palette().button().color()));
}

void fake_bitmap_button::set_face_colour(packed_color color) {
    face_colour_ = color;
    // This wipes all pixels set so far, and asks for no repaint.
    image_.fill(color);
}

void fake_bitmap_button::set_pixel(int x, int y, packed_color color) {
    image_.dc().set_pixel(x, y, color);
}

void fake_bitmap_button::blend_pixel(int x, int y, packed_color color, float t) {
    if (!image_.bounds().contains(x, y)) return;
    _RGBcolor mixed = _RGBcolor::from_colorref(image_.get_pixel24(x, y));
    mixed.lerp(_RGBcolor::from_colorref(color), t);
    image_.set_pixel24(x, y, mixed.to_colorref());
}

void fake_bitmap_button::set_enabled(bool enabled) {
    // Only a real change asks for a repaint, so an owner may set the same state again at no cost.
    if (std::exchange(enabled_, enabled) != enabled) redraw();
}

void fake_bitmap_button::set_visible(bool visible) {
    if (std::exchange(visible_, visible) != visible) redraw();
}

void fake_bitmap_button::set_down(bool down) {
    if (std::exchange(down_, down) != down) redraw();
}

void fake_bitmap_button::redraw() const {
    owner_->update(with_frame(rect_));
}

void fake_bitmap_button::paint(QPainter& painter) const {
    if (!visible_) return;
    // Clears the whole area first, as the picture may have moved by the press offset and the frame
    // may have gone.
    painter.fillRect(with_frame(rect_), to_qcolor(face_colour_));

    const int shift = down_ ? press_offset_ : 0;
    // The picture's size is divided by its scale to centre it in the owner's units. A picture 32
    // pixels wide at scale 2 takes 16 units, so in a button 24 wide it starts 4 from the left.
    // Vertically it sits one unit below the centre.
    const int_point corner{rect_.left + (rect_.width() - image_.width() / picture_scale_) / 2 + shift,
                           rect_.top + (rect_.height() - image_.height() / picture_scale_) / 2 + 1 + shift};
    if (enabled_ && picture_scale_ == 1) {
        draw_dib(painter, {corner.x, corner.y}, image_);
    } else if (enabled_) {
        QImage picture = to_qimage(image_);
        // Makes Qt draw `picture_scale_` pixels to one unit; otherwise the picture would come out
        // that many times too large.
        picture.setDevicePixelRatio(picture_scale_);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);  // for a screen that scales by 1.5, say
        painter.drawImage(QPoint(corner.x, corner.y), picture);
        painter.restore();
    } else {
        paint_embossed(painter, corner);
    }
    if (down_ || !flat_) paint_frame(painter);
}

void fake_bitmap_button::paint_embossed(QPainter& painter, int_point corner) const {
    // The side of one picture pixel in the owner's units, 0.5 at scale 2, hence the fractional
    // rectangles below.
    const double side = 1.0 / picture_scale_;
    const auto paint_black_pixels = [&](int_point at, packed_color color) {
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                // The match is exact, so a pixel blended to almost black is left out.
                if (image_.get_pixel24(x, y) != packed_color::black()) continue;
                painter.fillRect(QRectF(at.x + x * side, at.y + y * side, side, side), to_qcolor(color));
            }
        }
    };
    // White goes first, one unit right and down; the grey then covers it except along the lower
    // right edges, which makes the relief.
    paint_black_pixels(corner + int_point{1, 1}, packed_color::white());
    paint_black_pixels(corner, embossed_grey);
}

void fake_bitmap_button::paint_frame(QPainter& painter) const {
    QColor top_left = owner_->palette().light().color();
    QColor bottom_right = owner_->palette().shadow().color();
    // Light from the top left makes the button look raised; swapping the two makes it look pressed
    // in.
    if (down_) std::swap(top_left, bottom_right);

    const QRect frame = with_frame(rect_);
    painter.fillRect(frame.right(), frame.top(), 1, frame.height(), bottom_right);
    painter.fillRect(frame.left(), frame.bottom(), frame.width(), 1, bottom_right);
    // Drawn last, the top and left edges take the corners they share with the other two.
    painter.fillRect(frame.left(), frame.top(), frame.width(), 1, top_left);
    painter.fillRect(frame.left(), frame.top(), 1, frame.height(), top_left);
}

void fake_bitmap_button::on_mouse_down() {
    held_ = true;
    if (enabled_) set_down(true);
}

void fake_bitmap_button::on_mouse_move(int_point point) {
    // Leaving the button while it is held lets it up, and coming back presses it again.
    if (enabled_ && held_) set_down(hit_test(point));
}

void fake_bitmap_button::on_mouse_up(int_point point) {
    held_ = false;
    // The release point decides, not `down_`, so letting go outside runs nothing.
    if (visible_ && enabled_ && hit_test(point) && on_command) on_command(command_);
}

}  // namespace quorin
