// Brush Select: the round brush paints the selection mask instead of the ground. Shift adds, Ctrl takes away, and a
// stroke without either starts a new selection.
#include <memory>

#include "document/doc.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/brushes/check_box_brush.h"
#include "tools/brushes/dabs/dab_frame.h"
#include "tools/selection/selection_tools.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

using quorin::int_rect;

// A stroke that stays near its press keeps the mask under that square, and is undone from it; others by replay.
class brushtool_selmask_edit : public brushtool_edit {
public:
    explicit brushtool_selmask_edit(const std::string& name) : brushtool_edit(name, {.changes_selection = true}) {}

    void save_backing_store(doc_state& state, int budget_kb) override {
        // The square offered for saving may hang over the edge, so it is cut to the heightfield
        // before its size is tested.
        const int_rect area = square_to_save(budget_kb, sizeof(std::uint16_t)).intersected(state.hf.extents());
        // Two bytes a cell: a square of 256 by 256 needs 131072 bytes, which is 128 KB. When it
        // does not fit, nothing is saved and has_backing_store stays false.
        if (!area.has_cells() || area.cell_count() * sizeof(std::uint16_t) > budget_in_bytes(budget_kb)) return;
        auto store = std::make_unique<quorin::mask_map16>();
        store->allocate(area.width(), area.height());
        if (!store->is_valid()) return;
        store->copy_rect_from(state.selection, area, {0, 0});
        // Handed over only once it is filled, so has_backing_store never reports a store that
        // failed to allocate.
        saved_ = std::move(store);
        backing_area_ = area;
        // Kept because end_stroke is not given the document's state but has to cut the touched
        // area to the heightfield.
        extents_ = state.hf.extents();
    }

    bool has_backing_store() const override { return saved_ != nullptr; }

    void restore_backing_store(doc_state& state) override {
        // Cell (0, 0) of the store belongs at the top left of backing_area_, so the two must
        // always be changed together.
        state.selection.copy_rect_from(*saved_, saved_->extents(), backing_area_.top_left());
    }

    std::size_t memory_used() const override {
        return brushtool_edit::memory_used() + (saved_ ? saved_->memory_used() : 0);
    }

    // Only what the stroke has touched is kept.
    void end_stroke() override {
        brushtool_edit::end_stroke();
        if (!saved_) return;
        const int_rect touched = dirty_rect.intersected(extents_);
        if (!touched.has_cells()) {
            // The stroke never reached the heightfield, so there is no change worth an edit.
            keep = false;
        } else if (backing_area_.contains(touched)) {
            auto trimmed = std::make_unique<quorin::mask_map16>();
            trimmed->allocate(touched.width(), touched.height());
            // The store counts from its own corner: with backing_area_.left at 100, a touched
            // column 110 is column 10 of the store.
            trimmed->copy_rect_from(*saved_, touched.translated(-backing_area_.left, -backing_area_.top), {0, 0});
            saved_ = std::move(trimmed);
            backing_area_ = touched;
        } else {
            // The stroke left the saved square, so the store no longer covers all that changed.
            // Restoring it would undo only a part.
            saved_.reset();
        }
    }

private:
    std::unique_ptr<quorin::mask_map16> saved_;
    int_rect backing_area_;
    int_rect extents_;
};

// The softness and mode are fixed when the edit is made, so changing the check box or keys later
// does not alter a replay.
class sel_brush_tool_edit : public brushtool_selmask_edit {
public:
    sel_brush_tool_edit(bool soft, quorin::selection_mode mode)
        : brushtool_selmask_edit("Brush Select Tool"), soft_(soft), mode_(mode) {
        brush_style = style();
    }

    // A new selection forgets the old one everywhere, which no square can give back: it is undone by replay.
    void save_backing_store(doc_state& state, int budget_kb) override {
        if (mode_ == quorin::selection_mode::replace && state.selection.has_selection()) return;
        brushtool_selmask_edit::save_backing_store(state, budget_kb);
    }

    void begin_pass(doc_state& state) override {
        // Belongs at the start of a pass and not in apply_dab, where each dab would wipe out the
        // ones before it.
        if (mode_ == quorin::selection_mode::replace) state.selection.reset_to_heightfield();
    }

    void apply_dab(doc_state& state, const recorded_event& dab) override {
        brush_style = style();
        hf_selection& mask = state.selection;
        // A mask of another size than the heightfield cannot be indexed by the frame's cells, so
        // the dab does nothing.
        if (mask.size() != state.hf.size()) return;
        const dab_frame frame(mask_for(dab.device), centre_of(dab), state.hf.extents());
        if (!frame.area.has_cells()) return;
        // Adding can select cells outside the present bounds, so these grow before the values are
        // written. Taking away only lowers values and needs no more room.
        if (mode_ != quorin::selection_mode::subtract) mask.widen_bounds(frame.area);

        const double target = mode_ == quorin::selection_mode::subtract ? 0 : hf_selection::full_value;
        const float strength = dab.device.pressure;
        frame.for_each_run([&](const int_rect& run, std::span<const float> weights) {
            const std::span<std::uint16_t> values = mask.row(run.top, run);
            for (std::size_t index = 0; index < values.size(); ++index) {
                const double old = values[index];
                const float pull = weights[index] * strength;
                // Moves the value part of the way to the target; 0.5 makes the cast round to the
                // nearest. Taking away with a weight of 0.5 and a pressure of 0.5 gives a pull of
                // 0.25: 1000 becomes 750, and a second dab makes it 563. Overlapping dabs
                // therefore build up gradually.
                values[index] = static_cast<std::uint16_t>(old + (target - old) * pull + 0.5);
            }
        });
    }

private:
    brush_falloff style() const { return soft_ ? brush_falloff::linear : brush_falloff::hard; }

    bool soft_;
    quorin::selection_mode mode_;
};

class sel_brush_tool : public check_box_brush {
public:
    sel_brush_tool() : check_box_brush(tool_id::selection_brush, "Brush Select", "Soft") {}

protected:
    std::unique_ptr<doc_edit> make_edit(const tool_event& press) override {
        // The keys are read at the press and hold for the whole stroke, unlike the area tools,
        // which read them at the release. Shift wins if both are held.
        const auto mode = shift_held(press)     ? quorin::selection_mode::add
                          : control_held(press) ? quorin::selection_mode::subtract
                                                : quorin::selection_mode::replace;
        replaces_ = mode == quorin::selection_mode::replace;
        return std::make_unique<sel_brush_tool_edit>(is_checked(), mode);
    }

    bool on_left_down(tool_event& event) override {
        const bool started = check_box_brush::on_left_down(event);
        // A new selection clears the mask far beyond the first dab, so the whole pane is marked
        // for drawing. replaces_ is set in make_edit, which is why it is read after the base class
        // has handled the press.
        if (started && replaces_) pane().invalidate_heixels();
        return started;
    }

private:
    bool replaces_ = false;
};

}  // namespace

std::unique_ptr<tool> make_selection_brush_tool() {
    return std::make_unique<sel_brush_tool>();
}

}  // namespace mesaform
