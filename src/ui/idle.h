// The idle pass: once the events that the user caused are dealt with, whoever shows derived state brings it up to date.
// There is none while a modal dialog or long work runs, and none while nothing happens.
#pragma once

#include "foundation/objects/notifier.h"

namespace quorin {

enum class idle_event {
    pass = 15,  // without a parameter
};

// Sends `idle_event::pass` on every pass.
notifier& idle_notifier();

// For a change that no input caused, such as one made by a timer.
void request_idle_pass();

// Updates the commands' actions and notifies, now.
void run_idle_pass();

}  // namespace quorin
