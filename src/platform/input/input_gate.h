// Lets long work on the UI thread look at the user's input without letting a command run in the middle of it.
//
// While the gate is closed, windows are still painted, but keys, mouse input and close requests wait in a queue and no
// timer fires. A dialog or message box that the work itself opens takes its input as usual; timers do fire then, so
// whatever a timer, a posted call, a change of focus or idle time would do to a document must ask input_gate_closed().
//
// This is the only place that calls processEvents. On other threads the functions find no input and do nothing.
#pragma once

#include <functional>
#include <optional>

#include "platform/input/key_codes.h"

class QKeyEvent;
class QObject;

namespace quorin {

// What becomes of the input that is still waiting when the gate opens.
enum class held_input {
    replay,  // it is sent on, in order, from the main loop
    drop,    // it is lost, except for the release of a key or button that was down before
};

// Keeps the gate closed while it lives. Scopes nest; the outermost one says what becomes of the input.
class input_gate_scope {
public:
    explicit input_gate_scope(held_input afterwards = held_input::drop);
    ~input_gate_scope();
    input_gate_scope(const input_gate_scope&) = delete;
    input_gate_scope& operator=(const input_gate_scope&) = delete;
};

bool input_gate_closed();

// Runs `work` from the main loop, inside the catch ladder, as soon as the gate is open; never, if `owner` goes first.
void post_when_gate_open(QObject* owner, std::function<void()> work);

// The functions below close the gate for their own duration, so they need no scope around them.

// Lets windows be painted and collects the input that has arrived.
void pump_events();

// Whether Escape was pressed. Either way, the keys typed so far are lost.
bool escape_pressed();

// Whether the input that waits begins with a press of Escape alone, which input_pending() stopped the work for, and no
// dialog or menu has the keyboard. Only that Escape is taken away; the rest of the input stays to be sent on.
bool take_escape();

void discard_key_messages();
void discard_mouse_messages();

// Whether a key, a left or right click, or a request to close or quit is waiting. Takes nothing away.
bool input_pending();

// Whether a request to close a window is waiting, or a key press that `is_command_key` takes for a command's: what
// the work holds back and then drops. Takes nothing away.
bool command_waiting(const std::function<bool(const QKeyEvent&)>& is_command_key);

// What a loop that follows held keys, like a flight, needs to know.
struct key_loop_event {
    enum class kind {
        key_down,
        key_up,
        interruption,  // the left or right button, loss of focus, a window moved or resized, or a request to close
    };

    kind what = kind::interruption;
    key_code key = keys::unknown;
};

// Takes the next such event and drops all input before it, auto-repeats included. A request to close stays, to be sent
// on afterwards. Call it inside a scope that replays.
std::optional<key_loop_event> take_key_loop_event();

}  // namespace quorin
