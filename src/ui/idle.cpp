#include "ui/idle.h"

#include <QApplication>
#include <QScopedValueRollback>

#include "platform/input/input_gate.h"
#include "ui/commands/command_table.h"

namespace quorin {
namespace {

bool pass_is_due = false;
bool pass_is_running = false;

}  // namespace

notifier& idle_notifier() {
    static notifier listeners;
    return listeners;
}

void request_idle_pass() {
    // What a pass does must not ask for the next, or the program would never rest.
    if (pass_is_due || pass_is_running || !qApp || QApplication::closingDown()) return;
    pass_is_due = true;
    post_when_gate_open(qApp, [] {
        pass_is_due = false;
        if (!QApplication::activeModalWidget()) run_idle_pass();  // closing the dialog asks again
    });
}

void run_idle_pass() {
    if (pass_is_running) return;
    const QScopedValueRollback running(pass_is_running, true);
    commands().update_actions();
    idle_notifier().notify(idle_event::pass);
}

}  // namespace quorin
