// Dig and Raise: each dab takes a strength off the ground, or adds it.
#include "document/doc.h"
#include "edits/bound_measures.h"
#include "settings/prefs.h"
#include "tools/brushes/brush_tool.h"
#include "tools/brushes/brush_tools.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/brushes/dabs/dab_frame.h"
#include "tools/tool_settings_panel.h"

namespace mesaform {
namespace {

// One edit serves both tools: the sign of the strength, fixed at construction, decides whether the
// ground sinks or rises.
class dig_raise_edit : public brushtool_hf_edit {
public:
    dig_raise_edit(bool digs, float strength, brush_falloff style)
        : brushtool_hf_edit(digs ? "Dig Tool" : "Raise Tool"), signed_strength_(digs ? -strength : strength) {
        brush_style = style;
    }

    void apply_dab(doc_state& state, const recorded_event& dab) override {
        // A strength of zero would change no elevation, so the dab is skipped before a mask is
        // fetched.
        if (signed_strength_ == 0) return;
        // Digging with a strength of 2 at a pressure of 0.5 gives -1. An unlimited, fully selected
        // cell whose mask is 0.5 then drops by 0.5, and an unselected one, with `selected` at 0,
        // stays put.
        const float amount = signed_strength_ * dab.device.pressure;
        paint_dab(state, clip_dab(state, centre_of(dab), mask_for(dab.device)), [=](const dab_cell& cell) {
            return cell.elevation + amount * (cell.is_limited ? cell.coverage : cell.mask) * cell.selected;
        });
    }

private:
    float signed_strength_;
};

class dig_raise_tool : public brush_tool {
public:
    using brush_tool::brush_tool;

    // Depends on a preference, and make_edit asks it again, so that the reversal and the use of
    // the button are switched together.
    bool takes_right_button() const override { return preferences().dig_raise_tools.second_button_reverses; }

    void build_settings_panel(tool_settings_panel& panel) override {
        brush_tool::build_settings_panel(panel);
        add_style_list(panel);
        panel.add_field("Strength:", elevation_reading());
    }

    void show_settings(tool_settings_panel& panel) override {
        brush_tool::show_settings(panel);
        panel.set_text(strength_field, strength_text_.text);
        panel.select(style_list, static_cast<int>(style_));
    }

    // The selection is cast straight to brush_falloff, so the order of the style list has to
    // follow that enum.
    void settings_text_changed(tool_settings_panel& panel) override {
        style_ = static_cast<brush_falloff>(panel.selection(style_list));
        brush_tool::settings_text_changed(panel);
        strength_text_.text = measure_text(panel, strength_field);
    }

private:
    static constexpr int style_list = 0;
    static constexpr int strength_field = 1;

    // The comparison works as an exclusive or: Dig unreversed digs, Dig reversed raises, Raise
    // reversed digs.
    std::unique_ptr<doc_edit> make_edit(const tool_event& press) override {
        const bool reversed = takes_right_button() && wants_alternate(press.device);
        // The strength is a difference and not a height, hence to_raw_span. It is bound to the
        // document at each press, so the same text can give another raw amount in another
        // document.
        const auto strength = static_cast<float>(bound_to(document(), strength_text_).to_raw_span());
        return std::make_unique<dig_raise_edit>((id() == tool_id::dig) != reversed, strength, style_);
    }

    // Kept as text with its unit; it becomes a number only in make_edit.
    elev_measure strength_text_{"0.5 px"};
    brush_falloff style_ = brush_falloff::cosine;
};

}  // namespace

std::unique_ptr<tool> make_dig_tool() {
    return std::make_unique<dig_raise_tool>(tool_id::dig, "Dig");
}

std::unique_ptr<tool> make_raise_tool() {
    return std::make_unique<dig_raise_tool>(tool_id::raise, "Raise");
}

}  // namespace mesaform
