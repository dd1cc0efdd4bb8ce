/*
 * Drawing goes into an image, and paint events copy that image to the screen. Invalidating
 * collects an area and posts a single update, which waits for the input gate, fits the image to
 * the window, calls on_paint and presents the result. Resizing and showing post the same update,
 * so a change that has to wait is made up for later.
 */
#include "platform/screen/canvas.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/errors/catch_ladder.h"
#include "platform/input/input_gate.h"
#include "platform/screen/dib_image.h"

namespace quorin {

canvas::canvas(QWidget* parent) : QWidget(parent) {
    // Qt then erases nothing beforehand, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void canvas::present(const pixel_rect& area) {
    if (!area.is_empty()) repaint(to_qrect(area));
}

void canvas::invalidate() {
    // Larger than any widget; invalid_rect cuts it to the image, whatever size that has by then.
    invalidate({0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX});
}

void canvas::invalidate(const pixel_rect& area) {
    invalid_ = invalid_.united(area);
    post_update();
}

void canvas::update_window() {
    if (painting_) return;
    match_image_to_window();

    // Emptied first, so that a paint that fails is not tried over and over, and one may ask for another.
    const pixel_rect area = invalid_rect();
    validate();
    if (area.is_empty()) return;

    // Both guards are undone even if on_paint throws.
    const QScopedValueRollback painting(painting_, true);
    const input_gate_scope gate(held_input::replay);
    if (on_paint) on_paint(area);
    present(area);
}

void canvas::update_all_windows() {
    // Painting one canvas can run code that destroys another, so the list is made first and its
    // pointers turn null.
    std::vector<QPointer<canvas>> windows;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* window = dynamic_cast<canvas*>(widget)) windows.emplace_back(window);
    }
    for (const auto& window : windows) {
        if (window && window->isVisible()) window->update_window();
    }
}

bool canvas::event(QEvent* event) {
    bool handled = false;
    // When the guarded call reports failure, the event ends here and the widget never sees it.
    if (on_event && !run_guarded([&] { handled = on_event(*event); })) return true;
    return handled || QWidget::event(event);
}

void canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const pixel_rect area = to_pixel_rect(event->rect()).intersected(image_.bounds());
    // The window can be larger than the image while a resize waits, and what lies beyond the image
    // is black.
    if (to_qrect(area) != event->rect()) painter.fillRect(event->rect(), Qt::black);
    draw_dib(painter, {area.left, area.top}, image_, area);
}

void canvas::resizeEvent(QResizeEvent*) {
    // Posted first, so that an image that can't be replaced now is tried again once the gate
    // opens.
    post_update();
    run_guarded([this] { match_image_to_window(); });
}

void canvas::showEvent(QShowEvent*) {
    post_update();
}

// The old picture stays in the corner until the new one is ready, so that resizing doesn't flicker.
void canvas::match_image_to_window() {
    const int_size wanted{std::max(width(), 1), std::max(height(), 1)};
    // While the gate is closed, an existing image stays, since work in progress may be drawing on
    // it. A missing one is made regardless.
    if (image_.size() == wanted || (image_.is_created() && input_gate_closed())) return;

    dib resized(wanted.width, wanted.height);
    resized.dc().blit({0, 0}, image_);
    image_ = std::move(resized);
    invalidate();
    if (on_resize) on_resize(wanted);
}

void canvas::post_update() {
    if (std::exchange(update_posted_, true)) return;
    post_when_gate_open(this, [this] {
        // Cleared before painting, so that an invalidation made by on_paint posts another update.
        // A hidden canvas skips its turn and keeps its invalid area; showEvent posts again.
        update_posted_ = false;
        if (isVisible()) update_window();
    });
}

void current_device_context::flush() {
    window_.present(touched());
    forget_touched();
}

}  // namespace quorin
