/*
 * Keeps the running dialogs' traps as a stack for each thread, linked through `outer_`, so that an
 * exception reaches the innermost one. `exec_relaying` pushes a trap, runs the dialog and rethrows
 * what was caught.
 */
#include "ui/exception_relay.h"

#include <QDialog>

#include "foundation/errors/catch_ladder.h"
#include "platform/screen/message_dialog.h"

namespace quorin {
namespace {

thread_local exception_trap* innermost_trap = nullptr;

}  // namespace

exception_trap::exception_trap(QDialog& dialog) : dialog_(dialog), outer_(std::exchange(innermost_trap, this)) {}

exception_trap::~exception_trap() {
    innermost_trap = outer_;
}

void exception_trap::rethrow() const {
    if (caught_) std::rethrow_exception(caught_);
}

void relay_current_exception() noexcept {
    if (!innermost_trap) return report_current_exception();
    if (innermost_trap->caught_) return;  // the first error is the cause, and the dialog is closing already
    innermost_trap->caught_ = std::current_exception();
    // The qualified call skips an override of `done` in the dialog's own class.
    innermost_trap->dialog_.QDialog::done(QDialog::Rejected);
}

int exec_relaying(QDialog& dialog) {
    const exception_trap trap(dialog);
    const int result = dialog.exec();
    activate_window_beneath(dialog);
    trap.rethrow();
    return result;
}

}  // namespace quorin
