// The borderless picture that is shown while the program starts.
#pragma once

#include <QWidget>
#include <memory>

#include "foundation/drawing/dib.h"

namespace mesaform {

class splash_window : public QWidget {
public:
    // Null when the picture cannot be made: start-up goes on without it.
    static std::unique_ptr<splash_window> show_new();

    // Draws the bar. Throws user_cancelled_process when the user has pressed Escape.
    void splash_progress(float fraction);

    // Keeps the picture painted until it has been up for its time.
    void stay_for_minimum_time();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    splash_window();

    quorin::dib picture_;
    double shown_at_;
};

}  // namespace mesaform
