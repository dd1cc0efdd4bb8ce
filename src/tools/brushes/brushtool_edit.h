// The edit of one brush stroke. It turns the recorded events into dabs, for the live stroke and for a replay alike; a
// brush derives from it and says what one dab does.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "document/doc_state.h"
#include "tools/brushes/dabs/round_brush.h"
#include "tools/tool_edit.h"

namespace mesaform {

// The heixel under a dab's centre: its position, rounded half up.
quorin::int_point centre_of(const recorded_event& dab);

class brushtool_edit : public tool_edit {
public:
    using dab_visitor = std::function<void(const recorded_event& dab)>;

    // The tool sets these at the press.
    bool continuous = false;  // dabs fill the line from each event to the next
    int size_px = 1;
    int min_size_px = 1;
    brush_falloff brush_style = brush_falloff::cosine;

    // The heixel of the press, and all that the recorded events can reach. It may overhang the heightfield.
    quorin::int_rect dirty_rect = quorin::int_rect::none();

    explicit brushtool_edit(const std::string& name, edit_flags traits = {}) : tool_edit({name, name, {}}, traits) {}

    void add_event(const tool_event& event) override;
    bool record_event(const tool_event& event) override;
    void end_stroke() override;

    // Before the first dab, of the live stroke and of every replay.
    virtual void begin_pass(doc_state& /*state*/) {}

    // The dabs that the event with this index adds to the stroke.
    void for_each_dab(std::size_t index, const dab_visitor& visit) const;
    virtual void apply_dab(doc_state& state, const recorded_event& dab) = 0;

    void perform(doc_state& state) override;

    // Good for one dab.
    const round_brush& mask_for(const MSF_DEVICE_STATE& device) const;

protected:
    // Where a stroke is likely to stay: the square around the press that a backing store should hold.
    quorin::int_rect square_to_save(int budget_kb, std::size_t bytes_per_heixel) const;
};

// A stroke that changes elevations. One that stays near its press is undone from a backing store, others by replay.
class brushtool_hf_edit : public brushtool_edit {
public:
    explicit brushtool_hf_edit(const std::string& name) : brushtool_edit(name, {.changes_heightfield = true}) {}

    void begin_pass(doc_state& state) override;
    void end_stroke() override;
    quorin::optional_rect changed_area() const override { return dirty_rect; }

    void save_backing_store(doc_state& state, int budget_kb) override;
    bool has_backing_store() const override { return backing_store_ != nullptr; }
    void restore_backing_store(doc_state& state) override;
    std::size_t memory_used() const override;

private:
    std::unique_ptr<quorin::heightfield> backing_store_;
    quorin::int_rect backing_area_;
    quorin::int_rect paintable_;  // the heightfield within the selection's bounds
};

}  // namespace mesaform
