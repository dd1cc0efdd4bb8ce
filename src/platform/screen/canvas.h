// A window whose picture stays in an image of its own, so that anything may draw on it at any time and read it back.
//
// Qt's paint event only copies that image. The owner makes the picture in on_paint, which runs from the main loop for
// whatever was invalidated and is free to take its time and show progress. One pixel is one of Qt's logical pixels.
#pragma once

#include <QWidget>
#include <functional>

#include "foundation/drawing/dib.h"
#include "foundation/drawing/drawing_context.h"

namespace quorin {

class canvas : public QWidget {
public:
    explicit canvas(QWidget* parent = nullptr);

    // Draws an area that was invalid; the canvas presents it afterwards. The input gate is closed meanwhile.
    std::function<void(const pixel_rect& area)> on_paint;

    // The window image has taken a new size. That waits for the end of long work, which may be drawing on it.
    std::function<void(int_size size)> on_resize;

    // Sees every event before the widget does, Tab included, and returns whether it has dealt with it.
    std::function<bool(QEvent& event)> on_event;

    // 24 bits, top-down. Empty until the canvas is first shown or updated.
    dib& window_image() { return image_; }
    const dib& window_image() const { return image_; }

    // Puts the window image on the screen at once.
    void present() { present(image_.bounds()); }
    void present(const pixel_rect& area);

    // Has on_paint called from the main loop, once no long work is running and the canvas is visible.
    void invalidate();
    void invalidate(const pixel_rect& area);
    void validate() { invalid_ = {}; }
    pixel_rect invalid_rect() const { return invalid_.intersected(image_.bounds()); }

    // Calls on_paint now if anything is invalid, and passes on what it throws. Does nothing inside on_paint.
    void update_window();

    // The same for every visible canvas.
    static void update_all_windows();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void match_image_to_window();
    void post_update();

    dib image_;
    pixel_rect invalid_;
    bool update_posted_ = false;
    bool painting_ = false;
};

// Draws on a canvas's window image. What was drawn is presented after every blit and when the context ends.
class current_device_context : public drawing_context {
public:
    explicit current_device_context(canvas& window) : drawing_context(window.window_image()), window_(window) {}
    ~current_device_context() override { flush(); }

    void flush() final;

private:
    canvas& window_;
};

}  // namespace quorin
