// How a long operation tells its caller how far it has come, and how the caller stops it.
#pragma once

#include <functional>
#include <utility>

namespace quorin {

class progress_reporter {
public:
    progress_reporter() = default;
    explicit progress_reporter(std::function<void(float)> callback) : callback_(std::move(callback)) {}
    virtual ~progress_reporter() = default;

    // `fraction` runs from 0 to 1. Throws user_cancelled_process when the user wants the operation stopped.
    virtual void report(float fraction) {
        if (callback_) callback_(fraction);
    }

    // Returns the callback that was in place. Without one, the reports go nowhere.
    std::function<void(float)> set_callback(std::function<void(float)> callback) {
        return std::exchange(callback_, std::move(callback));
    }

private:
    std::function<void(float)> callback_;
};

// Operations take their reporter by pointer: null means that nobody is watching.
inline void report_progress(progress_reporter* reporter, float fraction) {
    if (reporter) reporter->report(fraction);
}

}  // namespace quorin
