// Made on the stack around a long operation: shows its message and its progress, and keeps commands out meanwhile.
//
//     status_busy_scope busy("Smoothing...", {.cancellable = true});
//     smooth(grid, busy.reporter());
//
// Only the outermost scope shows anything or can be cancelled; the reports of those inside it go nowhere. No window is
// needed, nor even an application object.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "foundation/progress_reporter.h"
#include "platform/input/input_gate.h"

class QWidget;

namespace mesaform {

struct busy_options {
    bool cancellable = false;     // Escape makes the next report throw user_cancelled_process
    bool repaint = false;         // the main window is painted first, to wipe away a dialog that has just closed
    bool pump_paint = false;      // invalid panes are drawn anew as the meter moves, so their data must stay whole
    bool title_progress = false;  // the main window's title shows how far the work has got, for when it is minimised
};

// The main window's own part of its title, without the " - [document]" that a maximised document window adds to it.
// That part is what a command that changes the title for a while puts back.
QString own_window_title(QWidget& window);

class status_busy_scope {
public:
    explicit status_busy_scope(std::string_view message, busy_options options = {});
    // With a reporter of the caller's, such as one that works in stages. It gets its own callback back at the end.
    status_busy_scope(quorin::progress_reporter& reporter, std::string_view message, busy_options options = {});
    ~status_busy_scope() { end(); }
    status_busy_scope(const status_busy_scope&) = delete;
    status_busy_scope& operator=(const status_busy_scope&) = delete;

    quorin::progress_reporter* reporter() const { return reporter_; }
    void report(float fraction) { reporter_->report(fraction); }

    void set_message(std::string_view text);

    // Gives the main window the title that it had before the scope showed progress in it, as for a message box that
    // the work opens; the next report shows the progress again.
    void give_title_back();

    // Whether this is the scope that shows the work, and whose work Escape stops.
    bool is_outermost() const { return outermost_; }

    // Closes the scope early. A second call does nothing.
    void end();

private:
    void begin(std::string_view message, busy_options options);

    quorin::progress_reporter own_reporter_;
    quorin::progress_reporter* reporter_ = &own_reporter_;
    std::function<void(float)> previous_callback_;
    std::optional<quorin::input_gate_scope> gate_;  // held for as long as the scope is open
    bool outermost_ = false;
    std::optional<QString> saved_title_;
};

}  // namespace mesaform
