// "Rendition": the window of the full-screen render targets. It covers the whole screen of the main window, without a
// frame, and paints its picture, which is white until a renderer has drawn. Releasing Escape closes it and frees the
// picture; the next full-screen render opens it anew.
#pragma once

#include <QWidget>

#include "foundation/drawing/dib.h"

class QScreen;

namespace mesaform {

class rendition_window final : public QWidget {
public:
    explicit rendition_window(QScreen* screen);

    quorin::dib& picture() { return picture_; }
    void show_picture();  // paints it now

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    quorin::dib picture_;
};

// Closes the one that is open, and opens another with the focus, over the whole screen.
rendition_window& open_rendition_window(QScreen* screen);
// The one that is open, or null.
rendition_window* current_rendition_window();

}  // namespace mesaform
