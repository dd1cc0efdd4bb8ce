/*
 * Connects a long operation's progress reports to the status bar, the window title and the polling
 * for Escape. Opening a scope takes the input gate and the reporter's callback; if no other scope
 * is busy, a forwarding callback goes in, otherwise the reporter is left with an empty one. end()
 * undoes this, and since the destructor calls it, an exception thrown out of a report also gives
 * the callback and the title back. One flag shared by all scopes tells the outermost from the
 * rest.
 */
#include "ui/status/status_busy_scope.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "ui/commands/command_table.h"
#include "ui/status/auxilliary_status_bar.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

bool busy = false;

QWidget* main_window_of_bar() {
    return message_bar() ? message_bar()->window() : nullptr;
}

void show_in_title(float fraction, const QString& title) {
    if (QWidget* window = main_window_of_bar()) {
        // The percentage is cut off, not rounded: 0.999 shows 99%. A negative fraction shows 0%.
        const int percent = fraction >= 0 ? static_cast<int>(std::min(fraction, 1.0f) * 100) : 0;
        // The title is filled in last, so that a "%1" within it is not taken for a place to fill.
        window->setWindowTitle(QString("%1% - %2").arg(percent).arg(title));
    }
}

// Work that Escape can stop drops the commands and the closing of windows that the user asks for meanwhile, so the
// status line says so as soon as one is asked for.
void tell_that_escape_comes_first() {
    constexpr std::string_view note = " Press Escape to stop it first.";
    // Reports come often, and this keeps the note from being added again each time. A message set
    // later can get a note of its own.
    if (std::string_view(status_text()).ends_with(note)) return;
    const auto is_command_key = [](const QKeyEvent& key) { return quorin::commands().binds_key(key.keyCombination()); };
    if (quorin::command_waiting(is_command_key)) set_status_text(status_text() + std::string(note));
}

void forward_progress(float fraction, bool cancellable) {
    if (cancellable) tell_that_escape_comes_first();
    if (auto* bar = quorin::auxilliary_status_bar::instance()) {
        bar->set_progress(fraction);
    } else {
        // Without a bar nothing is drawn, but the work must still react to Escape.
        quorin::poll_input_during_work(cancellable);
    }
}

}  // namespace

// The window's own part of its title. A maximised document window adds " - [its title]" to whatever the window's
// title is set to, so that part is left out of what is shown and put back.
QString own_window_title(QWidget& window) {
    const QString shown = window.windowTitle();
    for (const QMdiSubWindow* child : window.findChildren<QMdiSubWindow*>()) {
        // findChildren searches the whole tree, so a document window that lies in another
        // top-level window is passed over.
        if (!child->isMaximized() || child->window() != &window) continue;
        const QString added = QString(" - [%1]").arg(child->windowTitle());
        if (shown.endsWith(added)) return shown.chopped(added.size());
    }
    return shown;
}

status_busy_scope::status_busy_scope(std::string_view message, busy_options options) {
    begin(message, options);
}

status_busy_scope::status_busy_scope(quorin::progress_reporter& reporter, std::string_view message,
                                     busy_options options)
    : reporter_(&reporter) {
    begin(message, options);
}

void status_busy_scope::begin(std::string_view message, busy_options options) {
    gate_.emplace(quorin::held_input::drop);
    // Done before the test for busy, so that an inner scope also silences its reporter and has a
    // callback to give back.
    previous_callback_ = reporter_->set_callback({});
    if (busy) return;

    outermost_ = busy = true;
    set_message(message);
    if (auto* bar = quorin::auxilliary_status_bar::instance()) {
        bar->begin_progress(options.cancellable, options.pump_paint);
    }
    if (options.title_progress) {
        // Has to be read before the first report puts a percentage into the title.
        if (QWidget* window = main_window_of_bar()) saved_title_ = own_window_title(*window);
    }
    // The callback holds `this`, so the scope must stay where it is, and end() must take the
    // callback out before the scope goes.
    reporter_->set_callback([options, this](float fraction) {
        if (saved_title_) show_in_title(fraction, *saved_title_);
        forward_progress(fraction, options.cancellable);
    });
    if (options.repaint && message_bar()) message_bar()->window()->repaint();
}

void status_busy_scope::set_message(std::string_view text) {
    set_status_text(text);
}

void status_busy_scope::give_title_back() {
    if (!saved_title_) return;
    if (QWidget* window = main_window_of_bar()) window->setWindowTitle(*saved_title_);
}

void status_busy_scope::end() {
    // The gate doubles as the mark of an open scope.
    if (!gate_) return;
    // Goes first, so that no report through this callback can reach the bar or the title during
    // the steps below.
    reporter_->set_callback(std::move(previous_callback_));
    if (outermost_) {
        set_status_text({});
        if (auto* bar = quorin::auxilliary_status_bar::instance()) bar->end_progress();
        give_title_back();
        saved_title_.reset();
        busy = false;
    }
    // The gate is let go last, when busy is already false, so a command that runs afterwards can
    // open an outermost scope.
    gate_.reset();
}

}  // namespace mesaform
