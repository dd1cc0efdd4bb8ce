/*
 * Reads the steady clock as seconds in a double, on which the stopwatch and the repaint limiter
 * are built. The wall clock serves only for the text of the current time. A duration is cut into
 * four counted units once, and one of two helpers turns them into text.
 */
#include "foundation/system/clocks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

struct duration_part {
    int count;
    const char* unit;
};

using duration_parts = std::array<duration_part, 4>;

std::string duration_in_words(const duration_parts& parts) {
    std::vector<std::string> phrases;
    for (const auto& [count, unit] : parts) {
        if (count) phrases.push_back(format_text("%d %s%s", count, unit, count == 1 ? "" : "s"));
    }
    // With no phrase, front() below would have nothing to return.
    if (phrases.empty()) return "zero seconds";

    std::string text = phrases.front();
    // Three phrases give "1 day, 2 hours and 5 seconds".
    for (std::size_t i = 1; i < phrases.size(); ++i) text += (i + 1 == phrases.size() ? " and " : ", ") + phrases[i];
    return text;
}

std::string duration_in_figures(const duration_parts& parts) {
    const auto& [days, hours, minutes, seconds] = parts;
    std::string text = days.count ? format_text("%d days, ", days.count) : "";
    append_format(text, "%02d:%02d:%02d", hours.count, minutes.count, seconds.count);
    return text;
}

}  // namespace

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double seconds_since_start() {
    static const stopwatch since_start;
    return since_start.elapsed();
}

bool vsync_clock::due() {
    const double now = seconds_now();
    // The last tick starts at minus infinity, so the first call is true unless restart() came
    // before.
    if (now - last_tick_ <= period_) return false;
    last_tick_ = now;
    return true;
}

void wait_milliseconds(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void wait_on_clock(double seconds, const clock& source) {
    const double end = source.seconds() + seconds;
    // The source may run at another rate than the sleep, so what is left is read again after each
    // one.
    for (double left = seconds; left > 0; left = end - source.seconds()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
}

void short_wait() {
    wait_milliseconds(50);
}

std::string current_time_text() {
    const std::time_t now = std::time(nullptr);
    std::array<char, 32> text{};
    // ctime_r ends its text with a newline, which trim takes off.
    return ctime_r(&now, text.data()) ? trim(text.data()) : "";
}

std::string format_duration(double seconds, bool in_words) {
    const int total = std::max(0, to_int(seconds + 0.5));
    // A total of 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds.
    const duration_parts parts{
        {{total / 86400, "day"}, {total / 3600 % 24, "hour"}, {total / 60 % 60, "minute"}, {total % 60, "second"}}};
    return in_words ? duration_in_words(parts) : duration_in_figures(parts);
}

}  // namespace quorin
