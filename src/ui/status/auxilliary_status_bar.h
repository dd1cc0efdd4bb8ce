// The strip along the bottom of the main window: seven texts about what is under the pointer or, during a long
// operation, a meter with the percentage done and the time remaining. Operations drive it through a status_busy_scope.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "ui/status/remaining_time.h"

namespace quorin {

class auxilliary_status_bar : public QWidget {
public:
    static constexpr int pane_count = 7;

    // What is printed beside the meter. The preferences set them.
    static inline bool show_progress_percent = true;
    static inline bool show_time_remaining = true;

    // The window that it lies in is taken to be the main window.
    explicit auxilliary_status_bar(QWidget* parent = nullptr);
    ~auxilliary_status_bar() override;

    // The one bar, or null while there is none.
    static auxilliary_status_bar* instance();

    // These show nothing before `redraw`. A pane starts at its position, or further right when the one before it
    // has held a longer text than that leaves room for.
    void set_pane_text(int index, std::string_view text);
    void set_pane_position(int index, int x) { panes_.at(index).x = x; }
    void clear_panes();
    const std::string& pane_text(int index) const { return panes_.at(index).text; }
    int shown_position(int index) const;

    void redraw() { repaint(); }

    void begin_progress(bool cancellable, bool pump_paint);
    // While the main window is minimised, its title shows the percentage instead. Throws user_cancelled_process.
    void set_progress(float fraction);
    void end_progress();
    bool in_progress() const { return in_progress_; }
    float progress() const { return progress_; }

    std::function<void(Qt::KeyboardModifiers keys, QPoint point)> rbutton_callback;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct pane {
        std::string text;
        int x = 0;
        int widest = 0;  // of the texts that it has shown, in pixels of the bar's font
    };

    int percent_done() const;
    void show_progress();
    void paint_meter(QPainter& painter) const;
    void paint_progress_texts(QPainter& painter);
    void paint_panes(QPainter& painter) const;
    void paint_text(QPainter& painter, int x, std::string_view text) const;

    std::array<pane, pane_count> panes_;
    remaining_time remaining_;
    float progress_ = 0;
    int bar_width_ = 0;
    bool in_progress_ = false;
    bool cancellable_ = false;
    bool pump_paint_ = false;
};

// What every progress report does: keeps the windows painted and, if `cancellable`, throws user_cancelled_process when
// Escape was pressed.
void poll_input_during_work(bool cancellable);

}  // namespace quorin
