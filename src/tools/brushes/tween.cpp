// Tween: flattens towards an elevation that the stylus's pressure chooses between the two user elevations.
#include "document/doc.h"
#include "tools/brushes/brush_tool.h"
#include "tools/brushes/brush_tools.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/brushes/dabs/dab_frame.h"
#include "tools/brushes/user_levels.h"
#include "tools/tool_settings_panel.h"

namespace mesaform {
namespace {

// In the order of the Mode list, since the panel's index is cast to this type and back.
enum class tween_mode { up_and_down, up, down };

class tween_tool_edit : public brushtool_hf_edit {
public:
    // Down swaps the ends, so that in every mode a harder press goes further in the mode's
    // direction when the primary lies above the secondary. With primary 200, secondary 100 and a
    // pressure of 0.25, Up aims at 125 and Down at 175.
    tween_tool_edit(float primary, float secondary, tween_mode mode, brush_falloff style)
        : brushtool_hf_edit("Tween Tool"),
          at_no_pressure_(mode == tween_mode::down ? primary : secondary),
          at_full_pressure_(mode == tween_mode::down ? secondary : primary),
          mode_(mode) {
        brush_style = style;
    }

    void apply_dab(doc_state& state, const recorded_event& dab) override {
        const float target = at_no_pressure_ + (at_full_pressure_ - at_no_pressure_) * dab.device.pressure;
        // Up moves only cells below the target and Down only cells above it, so a light dab does
        // not undo what a harder one has done. A cell exactly at the target is left out in both.
        const auto may_move = [target, mode = mode_](const dab_cell& cell) {
            if (mode == tween_mode::up_and_down) return true;
            return mode == tween_mode::up ? target > cell.elevation : target < cell.elevation;
        };
        // No force is passed, unlike in Flatten: the pressure has already been used to choose the
        // target.
        const auto new_elevation = [=](const dab_cell& cell) { return cell.towards(target); };
        paint_dab(state, clip_dab(state, centre_of(dab), mask_for(dab.device)), new_elevation, may_move);
    }

private:
    float at_no_pressure_;
    float at_full_pressure_;
    tween_mode mode_;
};

class tween_tool : public brush_tool {
public:
    tween_tool() : brush_tool(tool_id::tween, "Tween") {}

    // The style list has to be added before the mode list, because style_list and mode_list
    // address them by position as 0 and 1.
    void build_settings_panel(tool_settings_panel& panel) override {
        brush_tool::build_settings_panel(panel);
        add_style_list(panel);
        panel.add_list("Mode:", {"Up and down", "Up", "Down"});
    }

    void show_settings(tool_settings_panel& panel) override {
        brush_tool::show_settings(panel);
        panel.select(style_list, static_cast<int>(style_));
        panel.select(mode_list, static_cast<int>(mode_));
    }

    void settings_text_changed(tool_settings_panel& panel) override {
        style_ = static_cast<brush_falloff>(panel.selection(style_list));
        mode_ = static_cast<tween_mode>(panel.selection(mode_list));
        brush_tool::settings_text_changed(panel);
    }

private:
    static constexpr int style_list = 0;
    static constexpr int mode_list = 1;

    // Levels, mode and style are all copied into the edit, so changing the panel later does not
    // alter a stroke already made.
    std::unique_ptr<doc_edit> make_edit(const tool_event&) override {
        return std::make_unique<tween_tool_edit>(primary_level(document()), secondary_level(document()), mode_, style_);
    }

    brush_falloff style_ = brush_falloff::cosine;
    // The starting mode sets no restriction on direction.
    tween_mode mode_ = tween_mode::up_and_down;
};

}  // namespace

std::unique_ptr<tool> make_tween_tool() {
    return std::make_unique<tween_tool>();
}

}  // namespace mesaform
