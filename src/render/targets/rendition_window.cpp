/*
 * Tracks one full-screen picture window at a time: opening another deletes the last, and the
 * tracking pointer turns null by itself once its window is destroyed, so a lookup then gives null.
 */
#include "render/targets/rendition_window.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "platform/screen/dib_image.h"

namespace mesaform {
namespace {

QPointer<rendition_window>& open_window() {
    static QPointer<rendition_window> window;
    return window;
}

}  // namespace

rendition_window::rendition_window(QScreen* screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt no longer clears the background before a paint, so the picture has to cover the window;
    // it is created below with the same width and height.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle("Rendition");
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    if (screen) setScreen(screen);
    setGeometry(area);
    picture_.create(area.width(), area.height(), 24, quorin::row_order::top_down);
    picture_.fill(quorin::packed_color::white());
}

void rendition_window::show_picture() {
    repaint();
}

void rendition_window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    quorin::draw_dib(painter, {0, 0}, picture_);
}

void rendition_window::keyReleaseEvent(QKeyEvent* event) {
    // Holding the key down can send repeated releases, and only the final, real one closes the
    // window.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

rendition_window& open_rendition_window(QScreen* screen) {
    QPointer<rendition_window>& window = open_window();
    // Frees the old window and its picture at once, where close() would defer that to the event
    // loop; references from an earlier call end here.
    if (window) delete window.data();
    window = new rendition_window(screen);
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
    return *window;
}

rendition_window* current_rendition_window() {
    return open_window().data();
}

}  // namespace mesaform
