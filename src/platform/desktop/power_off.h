// Switching the computer off when long work is done. The call is replaceable: only the program's start-up installs
// the one that asks the system, so that no test can ever reach it.
#pragma once

#include <functional>

namespace quorin {

// Returns whether the system took the request.
using power_off_request = std::function<bool()>;

// Returns the one that was in place. Until start-up installs `ask_system_to_power_off`, a request is refused.
power_off_request set_power_off_request(power_off_request request);
bool request_power_off();

// Runs "systemctl poweroff" without a shell. The system may still refuse, but it is never forced.
bool ask_system_to_power_off();

}  // namespace quorin
