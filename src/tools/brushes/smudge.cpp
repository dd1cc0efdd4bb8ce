// Smudge: each dab lays down what the one before picked up, which smears the ground along the stroke.
#include <algorithm>
#include <optional>

#include "document/doc.h"
#include "foundation/text/number_text.h"
#include "heightfield/grid/paste.h"
#include "tools/brushes/brush_tools.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/brushes/check_box_brush.h"
#include "tools/brushes/dabs/dab_frame.h"
#include "tools/brushes/user_levels.h"
#include "tools/tool_manager.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::int_rect;

// The elevations that travel with the brush lie in a buffer of the toolbox; this edit keeps only
// the rectangle that says which part of it is valid and where that part sits relative to the dab.
class smudge_tool_edit : public brushtool_hf_edit {
public:
    // With `fingerpaint`, the brush starts loaded with that elevation.
    smudge_tool_edit(float strength, std::optional<float> fingerpaint)
        : brushtool_hf_edit("Smudge Tool"), strength_(strength), fingerpaint_(fingerpaint) {}

    void begin_pass(doc_state& state) override {
        brushtool_hf_edit::begin_pass(state);
        // The buffer may still hold an earlier pass, so the load is declared empty at each start.
        carried_ = int_rect::none();
        if (!fingerpaint_) return;
        std::ranges::fill(load().elevations(), *fingerpaint_);
        // Centres the whole buffer on the dab: at a width of 64 the load starts 32 columns left of
        // the centre. The first dab then finds a load and does not pick up ground first.
        carried_ = load().extents().translated(-load().width() / 2, -load().breadth() / 2);
    }

    void apply_dab(doc_state& state, const recorded_event& dab) override {
        const int_point centre = centre_of(dab);
        const dab_frame frame(mask_for(dab.device), centre, state.hf.extents());
        // A dab wholly off the map drops the load, so the stroke picks up new ground where it
        // comes back. That holds for fingerpaint too, which is loaded only in begin_pass.
        if (!frame.area.has_cells()) {
            carried_ = int_rect::none();
            return;
        }
        // With nothing carried, the dab picks up the ground beneath it and so lays each cell's own
        // elevation back on it.
        if (!carried_.has_cells()) pick_up(state.hf, frame.area, centre);
        lay_down(state, frame.mask, centre, dab.device.pressure * strength_);
        // Must follow lay_down, so that the mixture is carried on. If ground at 0 was moved nine
        // tenths of the way to 100, the next dab carries 90 from there.
        pick_up(state.hf, frame.area, centre);
    }

private:
    static quorin::heightfield& load() { return toolbox().blur_buffer(); }

    // Copies the area to the buffer's corner and remembers it relative to the centre. An area
    // starting at column 90 around centre 100 is kept as -10; with the next centre at 103 it is
    // placed at 93, and cell 95 reads buffer column 2, which came from column 92.
    void pick_up(const quorin::heightfield& hf, const int_rect& area, int_point centre) {
        copy_rect_from(load(), hf, area, {});
        carried_ = area.translated(-centre.x, -centre.y);
    }

    void lay_down(doc_state& state, const quorin::brush_mask_float& mask, int_point centre, float force) const {
        const int_rect placed = carried_.translated(centre.x, centre.y);
        dab_frame frame = clip_dab(state, centre, mask);
        // Keeps the lookup inside the valid part of the buffer. The two areas differ when the mask
        // has changed size or the map's edge cut one of them off.
        frame.area = frame.area.intersected(placed);
        const auto new_elevation = [&, &buffer = load()](const dab_cell& cell) {
            return cell.towards(buffer.elevation(cell.column - placed.left, cell.row - placed.top), force);
        };
        paint_dab(state, frame, new_elevation, every_cell{}, brush_limit::ignored);
    }

    float strength_;
    std::optional<float> fingerpaint_;
    int_rect carried_ = int_rect::none();  // what the load holds from its corner on, counted from the dab's centre
};

class smudge_tool : public check_box_brush {
public:
    // Starts Smudge with a scale of 90 in its brush data.
    smudge_tool() : check_box_brush(tool_id::smudge, "Smudge", "Fingerpaint") { brush_data.scale = 90; }

    void show_settings(tool_settings_panel& panel) override {
        check_box_brush::show_settings(panel);
        panel.set_number_field(strength_field, strength_percent_);
    }

    // Typing 150 stores 100 and rewrites the field; text that is no number keeps the old strength
    // and puts it back. A field that already agrees is left alone.
    void settings_text_changed(tool_settings_panel& panel) override {
        check_box_brush::settings_text_changed(panel);
        const std::string text = panel.text(strength_field);
        const bool is_number = quorin::is_number_text(text);
        const int typed = quorin::parse_int(text);
        if (is_number) strength_percent_ = std::clamp(typed, 1, 100);
        if (!is_number || typed != strength_percent_) panel.set_number_field(strength_field, strength_percent_);
    }

private:
    static constexpr int strength_field = 1;

    void add_fields(tool_settings_panel& panel) override { panel.add_field("Strength:", whole_number_reading(1, 100)); }

    std::unique_ptr<doc_edit> make_edit(const tool_event&) override {
        // An empty optional means plain smudging. Otherwise the primary elevation is fixed here,
        // at the press.
        const auto fingerpaint = is_checked() ? std::optional(primary_level(document())) : std::nullopt;
        return std::make_unique<smudge_tool_edit>(static_cast<float>(strength_percent_ * 0.01), fingerpaint);
    }

    // Kept within 1 to 100; make_edit turns 95 into a force of 0.95.
    int strength_percent_ = 95;
};

}  // namespace

std::unique_ptr<tool> make_smudge_tool() {
    return std::make_unique<smudge_tool>();
}

}  // namespace mesaform
