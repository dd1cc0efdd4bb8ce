// The work area: the rectangle outside which the heightfield's operations change nothing. Set Work Area limits it
// to the bounds of the selection, and without a selection takes it away.
#include <algorithm>
#include <optional>

#include "document/doc.h"
#include "document/edits/doc_edit.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/selection_rules.h"
#include "foundation/text/format_text.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

class work_area_edit : public doc_edit {
public:
    work_area_edit() = default;
    explicit work_area_edit(const quorin::int_rect& area) : area_(area) {}

    bool has_backing_store() const override { return saved_area_.has_value(); }
    void save_backing_store(doc_state& state, int) override { saved_area_ = state.hf.work_area(); }
    void restore_backing_store(doc_state& state) override {
        state.hf.set_work_area(*saved_area_);
        state.update_brush_limit_mask();
    }

    void perform(doc_state& state) override {
        if (area_ == state.hf.extents()) {
            title = "Remove Work Area";
            description = "Remove work area";
        } else {
            title = "Set Work Area";
            description = quorin::format_text("Set work area to %d, %d - %d, %d", area_.left, area_.top, area_.right,
                                              area_.bottom);
        }
        state.hf.set_work_area(area_);
        state.update_brush_limit_mask();
    }

    // set_work_area from "<west-east>" "<north-south>" to "<west-east>" "<north-south>"
    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        const quorin::int_point from = get_ground_point_measure(args, "from", state).to_pixel_position_point();
        const quorin::int_point to = get_ground_point_measure(args, "to", state).to_pixel_position_point();
        // Corners in either order give the same area: a reversed one would allow no editing at all.
        area_ = quorin::int_rect::between(from, to);
    }

private:
    quorin::int_rect area_;
    std::optional<quorin::int_rect> saved_area_;
};

bool selects(const doc& document) {
    return document.selection.has_selection();
}

void on_set_work_area(doc& document) {
    document.perform_edit(
        std::make_unique<work_area_edit>(selects(document) ? document.work_area() : document.hf.extents()));
}

bool can_set_work_area(const doc& document) {
    return !has_floating_piece(document) && (selects(document) || document.hf.has_work_area());
}

std::string work_area_text(const doc& document) {
    return selects(document) ? "Set Wor&k Area" : "Remove Wor&k Area";
}

}  // namespace

void add_work_area_commands(quorin::command_table& table) {
    table.add({{"edit.work_area",
                "Set Wor&k Area",
                "Shift+F11",
                "Limit editing to the bounding box of the current selection (or to the entire heightfield if nothing "
                "is selected)",
                on_set_work_area,
                {.enabled = can_set_work_area, .text = work_area_text}}});
    add_macro_keywords({{"set_work_area", maker_of<work_area_edit>()}});
}

}  // namespace mesaform
