// Flatten: pulls the ground towards the primary user elevation, or with the right button towards the secondary.
#include "document/doc.h"
#include "tools/brushes/brush_tools.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/brushes/check_box_brush.h"
#include "tools/brushes/dabs/dab_frame.h"
#include "tools/brushes/user_levels.h"

namespace mesaform {
namespace {

class flatten_tool_edit : public brushtool_hf_edit {
public:
    // Takes both levels up front, since the choice between them is made later, dab by dab. The
    // check box arrives here as a falloff: linear when smooth, hard otherwise.
    flatten_tool_edit(float primary, float secondary, bool smooth)
        : brushtool_hf_edit("Flatten Tool"), primary_(primary), secondary_(secondary) {
        brush_style = smooth ? brush_falloff::linear : brush_falloff::hard;
    }

    void apply_dab(doc_state& state, const recorded_event& dab) override {
        // Read from the recorded dab and not from the live mouse, so the edit needs nothing but
        // its own events to choose the same target again.
        const float target = wants_alternate(dab.device) ? secondary_ : primary_;
        const float pressure = dab.device.pressure;
        paint_dab(state, clip_dab(state, centre_of(dab), mask_for(dab.device)),
                  [=](const dab_cell& cell) { return cell.towards(target, pressure); });
    }

private:
    float primary_;
    float secondary_;
};

class flatten_tool : public check_box_brush {
public:
    flatten_tool() : check_box_brush(tool_id::flatten, "Flatten", "Smooth") {}

    // Unconditional, unlike Dig and Raise, because the second button has a level of its own here.
    bool takes_right_button() const override { return true; }

private:
    // The press itself is not needed: each dab carries its own button state and pressure.
    std::unique_ptr<doc_edit> make_edit(const tool_event&) override {
        return std::make_unique<flatten_tool_edit>(primary_level(document()), secondary_level(document()),
                                                   is_checked());
    }
};

}  // namespace

std::unique_ptr<tool> make_flatten_tool() {
    return std::make_unique<flatten_tool>();
}

}  // namespace mesaform
