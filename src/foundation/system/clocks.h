// Elapsed time and waiting. Everything runs on the system's one steady clock, and every wait sleeps.
#pragma once

#include <limits>
#include <string>

namespace quorin {

// From an arbitrary origin; they never run backwards.
double seconds_now();

double seconds_since_start();  // since the first call

class clock {
public:
    virtual ~clock() = default;

    virtual double seconds() const = 0;
};

class precise_clock : public clock {
public:
    double seconds() const override { return seconds_now(); }
};

// Runs from its construction, or from the latest start().
class stopwatch {
public:
    void start() { start_ = seconds_now(); }
    double elapsed() const { return seconds_now() - start_; }

private:
    double start_ = seconds_now();
};

// Holds repaints down to a rate that the screen can show.
class vsync_clock {
public:
    explicit vsync_clock(double ticks_per_second = 60) : period_(1 / ticks_per_second) {}

    // True if more than a period has passed since it was last true.
    bool due();
    void restart() { last_tick_ = seconds_now(); }

private:
    double period_;
    double last_tick_ = -std::numeric_limits<double>::infinity();
};

void wait_milliseconds(int milliseconds);
void wait_on_clock(double seconds, const clock& source);
void short_wait();  // a twentieth of a second

// The local time, such as "Wed Jun  3 21:49:08 2026".
std::string current_time_text();

// "2 days, 01:02:05", or in words "2 days, 1 hour, 2 minutes and 5 seconds".
std::string format_duration(double seconds, bool in_words);

}  // namespace quorin
