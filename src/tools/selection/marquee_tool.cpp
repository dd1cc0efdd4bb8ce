// Moves the selection's outline, and not the ground under it: a drag shows the bounds following the pointer, and the
// release shifts the mask by the heixels dragged.
#include <cmath>

#include "document/doc.h"
#include "edits/selection/move_selection.h"
#include "foundation/text/format_text.h"
#include "tools/overlay_draw.h"
#include "tools/selection/selection_tool.h"
#include "tools/selection/selection_tools.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "ui/status/status_text.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

using quorin::int_rect;

// The mask stays as it is for the whole drag. Only drag_offset and the outline change, and
// on_left_up turns the final offset into a single edit.
class sel_marquee_tool : public selection_tool {
public:
    sel_marquee_tool() : selection_tool(tool_id::selection_marquee, "Selection Marquee Mover") {}

    void set_cursor(bool, const pointer_position&) override { show_arrow_cursor(); }

    void build_settings_panel(tool_settings_panel& panel) override {
        tool::build_settings_panel(panel);
        panel.add_label("Click and drag to move the selection marquee.");
    }

    void on_timer(int timer) override {
        if (timer != scroll_timer_id || !dragging_ || !attached_view()) return;
        const autoscroll scroll = autoscroll_step();
        if (!scroll.is_due()) return;
        // The outline has to go before the pane scrolls. XOR erases only at the pixels where it
        // drew, and scrolling would shift the picture away from them.
        show_outline(std::nullopt);
        pane().scroll_by({scroll.steps.x * scroll.pixels_per_step, scroll.steps.y * scroll.pixels_per_step});
        // The pointer may be still while the map moves beneath it, so the heixels scrolled are
        // added to the offset: an offset of 10 and one step of 4 heixels give 14.
        drag_offset = drag_offset + quorin::int_point{scroll.steps.x * scroll.heixels_per_step,
                                                      scroll.steps.y * scroll.heixels_per_step};
        show_outline(outline_at_offset());
    }

protected:
    bool on_left_down(tool_event& event) override {
        // Forgotten, not erased: drawing a stale outline again in XOR would put it on the window.
        outline_.reset();
        selection_tool::on_left_down(event);
        // With no selection, or with a floating one, the press is refused before dragging_ is set,
        // so later events of this press move nothing.
        if (!selection().has_selection() || selection().is_floating()) return false;
        pane().marquee_paused = true;
        // Taken once. Each outline is these bounds plus the whole offset so far, so steps do not
        // pile up.
        start_bounds_ = selection().selection_bounds();
        dragging_ = true;
        start_scrolling();
        return true;
    }

    bool on_left_drag(tool_event& event) override {
        if (dragging_ && moved_to_new_heixel()) show_outline(outline_at_offset());
        show_pointer_status(event.position);
        return true;
    }

    // Calls tool's version directly, passing over selection_tool::on_hover and its
    // draw_outline_at_current.
    bool on_hover(tool_event& event) override {
        show_arrow_cursor();
        return tool::on_hover(event);
    }

    bool on_left_up(tool_event& event) override {
        stop_scrolling();
        if (dragging_) {
            dragging_ = false;
            pane().marquee_paused = false;
            // A click, or a drag that ends where it began, makes no edit.
            if (drag_offset != quorin::int_point{}) {
                // Here the amount is the shift itself and goes with true;
                // floating_selection_tool::on_left_up passes a final offset with false.
                auto edit = std::make_unique<selection_marquee_move_edit>(selection_move{drag_offset, true});
                edit->flags.repaint_now = true;
                edit->description =
                    quorin::format_text("Move selection marquee by %d x %d pixels", drag_offset.x, drag_offset.y);
                document().perform_edit(std::move(edit));
            }
        }
        set_status_text("_");
        set_mode_from_keys(event);
        return true;
    }

private:
    quorin::pixel_rect outline_at_offset() const {
        const int_rect box = grid_rect_to_pane(start_bounds_.translated(drag_offset.x, drag_offset.y));
        // One past the last pixel on the right and bottom, as in the area tools.
        return {box.left, box.top, box.right + 1, box.bottom + 1};
    }

    // XOR: drawing the last outline again takes it away.
    void show_outline(std::optional<quorin::pixel_rect> outline) {
        overlay_draw window(pane());
        if (outline_) window.rectangle(*outline_);
        outline_ = outline;
        if (outline_) window.rectangle(*outline_);
    }

    int_rect start_bounds_;
    bool dragging_ = false;
    std::optional<quorin::pixel_rect> outline_;  // as it is on the window
};

}  // namespace

std::unique_ptr<tool> make_marquee_mover_tool() {
    return std::make_unique<sel_marquee_tool>();
}

}  // namespace mesaform
