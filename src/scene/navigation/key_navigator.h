// Flies an object for as long as a navigation key is held. The flight is a loop of its own, which takes all input.
#pragma once

#include <optional>

#include "foundation/objects/notifier.h"
#include "foundation/system/clocks.h"
#include "platform/input/key_codes.h"

namespace quorin {

class physical_3D_object;
struct key_loop_event;
struct navigation_key_settings;

// The time from one flight step to the next. It runs on between flights: the first push of a flight is divided by that
// long time, so it comes to little.
class flight_timer {
public:
    explicit flight_timer(const clock& source) : clock_(source) {}

    static flight_timer& shared();

    double now() const { return clock_.seconds(); }
    float next_frame_time();

private:
    const clock& clock_;
    std::optional<double> last_frame_;
};

// The parameter of both is the navigator.
enum class key_navigator_event { flight_step = 5, flight_ended = 6 };

class key_navigator : public notifier {
public:
    // All three must outlive the navigator.
    key_navigator(const navigation_key_settings& settings, physical_3D_object& target,
                  flight_timer& timer = flight_timer::shared())
        : settings_(settings), target_(target), timer_(timer) {}

    // Offer it each key that goes down, as translate_key_message names it. True if it was a navigation key; the flight
    // is over by then.
    bool take_key(key_code key);

    double last_flight_end() const { return last_flight_end_; }  // as seconds_since_start counts

private:
    void fly(key_code first_key);
    bool goes_on_after(const std::optional<key_loop_event>& event);
    void step();

    const navigation_key_settings& settings_;
    physical_3D_object& target_;
    flight_timer& timer_;
    double last_flight_end_ = 0;
};

}  // namespace quorin
