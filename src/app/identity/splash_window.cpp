/*
 * Shows the splash picture during start-up, with a progress bar and the version text. The bar is
 * drawn into the stored picture and so survives later repaints, while the version text is painted
 * over it each time. The minimum time counts from construction, not from the call that waits for
 * it.
 */
#include "app/identity/splash_window.h"

#include <QPainter>
#include <QScreen>

#include "app/identity/app_identity.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/errors/exceptions.h"
#include "foundation/system/clocks.h"
#include "platform/input/input_gate.h"
#include "platform/screen/dib_image.h"
#include "ui/controls/window_geometry.h"
#include "ui/ui_text.h"

namespace mesaform {

splash_window::splash_window() : QWidget(nullptr, Qt::SplashScreen), shown_at_(quorin::seconds_now()) {
    get_app_identity().make_splash(picture_);
    setFixedSize(picture_.width(), picture_.height());
    // Needs the fixed size set above, since rect() is used to centre the window.
    move(screen()->availableGeometry().center() - rect().center());
}

std::unique_ptr<splash_window> splash_window::show_new() {
    try {
        std::unique_ptr<splash_window> splash(new splash_window);
        splash->show();
        // Lets the window be painted now, before start-up goes on.
        quorin::pump_events();
        return splash;
    } catch (...) {
        return nullptr;
    }
}

void splash_window::splash_progress(float fraction) {
    if (quorin::escape_pressed()) throw quorin::user_cancelled_process();
    quorin::pixel_rect bar = app_identity::progress_line;
    // Expects a fraction from 0 to 1. The track is 484 pixels wide, so 0.25 gives 121.5 before the
    // conversion to a whole number.
    bar.right = bar.left + quorin::to_int(fraction * bar.width() + 0.5);
    quorin::drawing_context(picture_).fill_rect(bar, quorin::packed_color::black());
    repaint();
}

void splash_window::stay_for_minimum_time() {
    constexpr double minimum_seconds = 3.5;
    const quorin::input_gate_scope no_input;
    // When start-up has already taken longer than the minimum, the loop is not entered.
    while (quorin::seconds_now() < shown_at_ + minimum_seconds) {
        quorin::pump_events();
        quorin::short_wait();
    }
}

void splash_window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    quorin::draw_dib(painter, {}, picture_);

    QFont font = quorin::tahoma8_font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(63, 63, 63));
    painter.drawText(QRect(0, height() - 30, width() - 10, 20), Qt::AlignHCenter,
                     quorin::to_qt(get_app_identity().version_text()));
}

}  // namespace mesaform
