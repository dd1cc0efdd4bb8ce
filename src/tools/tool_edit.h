// The edit of one stroke: it records the pointer's path while the stroke lasts, and `perform` replays that.
#pragma once

#include <cstddef>
#include <vector>

#include "document/edits/doc_edit.h"
#include "views/input/pointer_tool.h"

namespace mesaform {

struct recorded_event {
    float grid_x = 0;
    float grid_z = 0;
    MSF_DEVICE_STATE device{};
};

class tool_edit_interface {
public:
    static constexpr std::size_t max_events = 3000;

    virtual ~tool_edit_interface() = default;

    virtual void begin_stroke();  // its maker calls this
    virtual void add_event(const tool_event& event) { record_event(event); }
    virtual bool record_event(const tool_event& event);  // false once the stroke is full
    virtual void end_stroke() {}

    const std::vector<recorded_event>& events() const { return events_; }

protected:
    std::vector<recorded_event> events_;
    double start_time_ = 0;
};

class tool_edit : public doc_edit, public tool_edit_interface {
public:
    using doc_edit::doc_edit;

    void end_stroke() override { duration = duration_since(start_time_); }
    std::size_t memory_used() const override { return sizeof *this + events_.size() * sizeof(recorded_event); }

    // Never 0, which would mean "not measured".
    static float duration_since(double start_time);
};

}  // namespace mesaform
