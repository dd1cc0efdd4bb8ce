/*
 * Holds one process-wide request function, which refuses until another is installed, and the
 * function that asks systemctl.
 */
#include "platform/desktop/power_off.h"

#include <QProcess>
#include <QStringList>
#include <utility>

namespace quorin {
namespace {

power_off_request installed_request = [] { return false; };

}  // namespace

power_off_request set_power_off_request(power_off_request request) {
    return std::exchange(installed_request, std::move(request));
}

bool request_power_off() {
    // An empty function counts as a refusal.
    return installed_request && installed_request();
}

bool ask_system_to_power_off() {
    constexpr int wait_milliseconds = 30000;
    QProcess process;
    process.start("systemctl", {"poweroff"});
    // Blocks for up to 30 seconds; a failed start, timeout, crash or non-zero exit code gives
    // false.
    return process.waitForFinished(wait_milliseconds) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace quorin
