/*
 * Records the points of a stroke up to a fixed number and measures how long it took.
 */
#include "tools/tool_edit.h"

#include "foundation/system/clocks.h"

namespace mesaform {

void tool_edit_interface::begin_stroke() {
    start_time_ = quorin::seconds_since_start();
}

bool tool_edit_interface::record_event(const tool_event& event) {
    // A full stroke keeps its first 3000 events and refuses the later ones.
    if (events_.size() == max_events) return false;
    events_.push_back({event.position.grid_x, event.position.grid_z, event.device});
    return true;
}

float tool_edit::duration_since(double start_time) {
    // Stands in when the clock shows no progress: 0 or less becomes 0.001.
    constexpr float shortest = 0.001f;
    const auto elapsed = static_cast<float>(quorin::seconds_since_start() - start_time);
    return elapsed > 0 ? elapsed : shortest;
}

}  // namespace mesaform
