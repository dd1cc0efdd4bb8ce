// The one place where whatever was thrown becomes a message for the user.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorin {

class exception;

// Each shows a box that begins "Error occurred: ".
void report_error(std::string_view text);
void report_exception(const exception& error);
void report_unknown_error();

// The catch ladder. Call it inside a catch block, after the handlers for errors that need a reaction of their own.
void report_current_exception();

// Runs a reading of what the user typed. Returns what it threw, for the message that refuses the text, or nothing when
// the text reads.
std::optional<std::string> refusal_of(const std::function<void()>& reading);

// Runs `work` inside the catch ladder. Returns whether it came to its end.
template <class Work>
bool run_guarded(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        report_current_exception();
        return false;
    }
}

}  // namespace quorin
