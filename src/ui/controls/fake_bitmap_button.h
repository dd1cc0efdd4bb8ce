// A button that is no window: a picture, a rectangle and a command. Its owner paints it and feeds it the mouse.
#pragma once

#include <functional>

#include "foundation/drawing/dib.h"

class QPainter;
class QWidget;

namespace quorin {

class fake_bitmap_button {
public:
    // It begins up, hidden and disabled. While it is down, its picture moves right and down by `press_offset`.
    // The picture has `picture_scale` pixels to one of the owner's, so that it stays sharp on a screen that scales.
    fake_bitmap_button(QWidget& owner, int_size size, int_size image_size, int press_offset, int picture_scale = 1);

    // After a release inside the button. That leaves it down: the owner sets the state that follows.
    std::function<void(int command)> on_command;

    int get_command() const { return command_; }
    void set_command(int command) { command_ = command; }

    pixel_rect get_rect() const { return rect_; }
    void set_position(int x, int y) { rect_ = pixel_rect::at(x, y, rect_.width(), rect_.height()); }
    bool hit_test(int_point point) const { return rect_.contains(point); }

    // Also fills the picture with it, so it comes before the pixels.
    void set_face_colour(packed_color color);
    // A flat button has no frame while it is up.
    void set_flat(bool flat) { flat_ = flat; }

    // In the picture's own pixels.
    const dib& image() const { return image_; }
    void set_pixel(int x, int y, packed_color color);
    // Moves the pixel towards the colour by the fraction `t`.
    void blend_pixel(int x, int y, packed_color color, float t);

    // A disabled button shows only the pure black pixels of its picture, embossed.
    void set_enabled(bool enabled);
    void set_visible(bool visible);
    bool is_visible() const { return visible_; }
    bool is_down() const { return down_; }
    void set_down(bool down);

    void paint(QPainter& painter) const;
    void redraw() const;

    // Moves and the release go to the button that took the press, wherever they happen.
    void on_mouse_down();
    void on_mouse_move(int_point point);
    void on_mouse_up(int_point point);

private:
    void paint_embossed(QPainter& painter, int_point corner) const;
    void paint_frame(QPainter& painter) const;

    QWidget* owner_;
    pixel_rect rect_;
    dib image_;
    int picture_scale_;
    packed_color face_colour_;
    int command_ = 0;
    int press_offset_;
    bool flat_ = false;
    bool enabled_ = false;
    bool visible_ = false;
    bool down_ = false;
    bool held_ = false;
};

}  // namespace quorin
