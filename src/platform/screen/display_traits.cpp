/*
 * Reads depth and size afresh from Qt's primary screen at each call and keeps nothing in between.
 */
#include "platform/screen/display_traits.h"

#include <QGuiApplication>
#include <QScreen>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"

namespace quorin {

std::string display_traits() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    // QScreen::size() is in device-independent pixels: 1280 x 720 at a ratio of 1.5 gives 1920 x
    // 1080.
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    return format_text("Depth = %d bpp; Size = %d x %d pixels", screen->depth(), pixels.width(), pixels.height());
}

bool display_is_adequate() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) throw general_error("can't check display");
    return screen->depth() >= 16;
}

}  // namespace quorin
