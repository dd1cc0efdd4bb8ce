// Estimates how long an operation has left, from how fast it has lately been going.
#pragma once

#include <deque>
#include <optional>

namespace quorin {

class remaining_time {
public:
    // Times are in seconds. A sample that comes within half a second of the last one is ignored.
    void add_sample(float fraction, double time);
    void forget_samples() { samples_.clear(); }

    // In seconds; nothing until two samples show some advance. A rise by just one second is held back, so that the
    // display does not flicker between two values.
    std::optional<double> estimate(float progress);

private:
    struct progress_sample {
        float fraction;
        double time;
    };

    std::deque<progress_sample> samples_;
    std::optional<double> last_remaining_;
};

}  // namespace quorin
