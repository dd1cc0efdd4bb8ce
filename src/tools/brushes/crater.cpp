// Crater: stamps one where the button is released. It has a brush's size and outline, but makes no stroke.
#include "heightfield/drawing/crater.h"
#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "foundation/text/format_text.h"
#include "tools/brushes/brush_tool.h"
#include "tools/brushes/brush_tools.h"
#include "ui/cursors.h"

namespace mesaform {
namespace {

// Stamps a single crater as one complete edit when the button is released. The tool takes its size
// and outline from the brush base but replaces the press, drag and release handlers, so no stroke
// edit or dabs come into play. The edit holds just a centre and a radius, from which it can be
// performed again.
class crater_tool_edit : public hf_edit {
public:
    crater_tool_edit(quorin::int_point center, int radius)
        : hf_edit({"Crater Tool",
                   quorin::format_text("Crater tool of diameter %d px at %d, %d", 2 * radius, center.x, center.y),
                   {}}),
          center_(center),
          radius_(radius) {}

    void perform(doc_state& state) override { crater(state.hf, center_.x, center_.y, radius_); }

    quorin::optional_rect changed_area() const override { return square(); }

    void save_backing_store(doc_state& state, int budget_kb) override {
        backing_area = square();
        save_hf_backing_store(state, budget_kb, backing_store, backing_area, true);
    }

private:
    // One heixel wider than the radius on each side. The changed area and the backing store both
    // use this square, so they agree.
    quorin::int_rect square() const { return quorin::int_rect::between(center_, center_).inflated(radius_ + 1); }

    quorin::int_point center_;
    int radius_;
};

class crater_tool : public brush_tool {
public:
    crater_tool() : brush_tool(tool_id::crater, "Crater") {}

private:
    bool on_hover(tool_event& event) override {
        set_cursor_resource(pointer_over_heightfield() ? cursor_id::crosshair : cursor_id::off_heightfield);
        draw_outline_at_current();
        return tool::on_hover(event);
    }

    bool on_left_down(tool_event&) override { return true; }
    bool on_left_drag(tool_event&) override { return false; }

    bool on_left_up(tool_event& event) override {
        // A release off the heightfield stamps nothing.
        if (!event.position.inside) return false;
        // Halves are rounded up, so sizes 9 and 10 both give radius 5, and size 1 still gives
        // radius 1.
        auto edit = std::make_unique<crater_tool_edit>(heixel_of(event.position), (refresh_size() + 1) / 2);
        // Read before the edit is moved away in the next call.
        dirty_rect = *edit->changed_area();
        document().perform_edit(std::move(edit));
        return true;
    }
};

}  // namespace

std::unique_ptr<tool> make_crater_tool() {
    return std::make_unique<crater_tool>();
}

}  // namespace mesaform
