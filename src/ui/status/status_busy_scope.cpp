#include "ui/status/status_busy_scope.h"

#include <QStatusBar>
#include <utility>

#include "ui/status/auxilliary_status_bar.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

bool busy = false;

void forward_progress(float fraction, bool cancellable) {
    if (auto* bar = quorin::auxilliary_status_bar::instance()) {
        bar->set_progress(fraction);
    } else {
        quorin::poll_input_during_work(cancellable);
    }
}

}  // namespace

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
    previous_callback_ = reporter_->set_callback({});
    if (busy) return;

    outermost_ = busy = true;
    set_message(message);
    if (auto* bar = quorin::auxilliary_status_bar::instance()) {
        bar->begin_progress(options.cancellable, options.pump_paint);
    }
    reporter_->set_callback([options](float fraction) { forward_progress(fraction, options.cancellable); });
    if (options.repaint && message_bar()) message_bar()->window()->repaint();
}

void status_busy_scope::set_message(std::string_view text) {
    set_status_text(text);
}

void status_busy_scope::end() {
    if (!gate_) return;
    reporter_->set_callback(std::move(previous_callback_));
    if (outermost_) {
        set_status_text({});
        if (auto* bar = quorin::auxilliary_status_bar::instance()) bar->end_progress();
        busy = false;
    }
    gate_.reset();
}

}  // namespace mesaform
