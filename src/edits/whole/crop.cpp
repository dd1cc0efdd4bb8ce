// Crop: cuts the heightfield down to the selected rectangle, whose posts keep their places on the ground.
#include <algorithm>
#include <cstdint>

#include "document/doc.h"
#include "document/edits/whole_hf_edit.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

// A post counts as selected when its value is the full 65535, so one feathered post, even at
// 65534, makes the answer false. Both the rows and the columns of the area are inclusive.
bool is_fully_selected(const hf_selection& selection, const quorin::int_rect& area) {
    const auto is_full = [](std::uint16_t value) { return value == UINT16_MAX; };
    for (int y = area.top; y <= area.bottom; ++y) {
        if (!std::ranges::all_of(selection.row(y, area), is_full)) return false;
    }
    return true;
}

// Both the menu command and the macro get their rectangle here, so they refuse the same selections
// with the same messages. The size test comes first: a ragged selection one post wide is reported
// as too small, not as irregular.
quorin::int_rect checked_crop_rect(const hf_selection& selection) {
    const quorin::int_rect area = selection.selection_bounds();
    if (area.width() == 1 || area.height() == 1) {
        throw quorin::text_error("the heightfield cannot be cropped, because the selection rectangle is too small.");
    }
    if (!is_fully_selected(selection, area)) {
        throw quorin::text_error("the heightfield cannot be cropped, because the selection is irregular.");
    }
    return area;
}

class crop_hf_edit : public whole_hf_edit {
public:
    // The default rectangle is for the macro maker, which builds the edit before read_macro_args
    // fills crop_rect_.
    explicit crop_hf_edit(const quorin::int_rect& area = {})
        : whole_hf_edit({"Crop Heightfield", "Crop heightfield"}), crop_rect_(area) {}

    void read_macro_args(quorin::script_args&, doc_state& state) override {
        crop_rect_ = checked_crop_rect(state.selection);
    }

    // The document fits its gridlines to whatever heightfield replaces the old one.
    void perform(doc_state& state) override {
        description = quorin::format_text("Crop heightfield to (%d, %d) - (%d, %d), %d x %d pixels", crop_rect_.left,
                                          crop_rect_.top, crop_rect_.right, crop_rect_.bottom, crop_rect_.width(),
                                          crop_rect_.height());
        // The cropped system is worked out from the present one on a clone, while the state still
        // holds the old grid, and replaces it once the grid and the selection have their new size.
        const auto cropped = state.coordsys()->clone();
        quorin::crop_heightfield_coordsys(*state.coordsys(), *cropped, crop_rect_);
        state.hf.crop(crop_rect_);
        state.selection.reset_to_heightfield();
        state.set_coordsys(*cropped);
    }

    // The selection needs no store: it was exactly the rectangle.
    void save_backing_store(doc_state& state, int budget_kb) override { save_whole_heightfield(state, budget_kb); }

    void restore_backing_store(doc_state& state) override {
        // The rectangle is in posts of the uncropped grid, so that grid must be back before the
        // shape is selected. Replace mode keeps whatever was selected after the crop from mixing
        // with it.
        whole_hf_edit::restore_backing_store(state);
        state.selection.set_mode(quorin::selection_mode::replace);
        state.selection.select_shape(crop_rect_);
        state.selection.update_selection_quietly();
    }

private:
    quorin::int_rect crop_rect_;
};

bool can_crop(doc& document) {
    return document.selection.has_selection() && !document.selection.is_floating();
}

void on_edit_crop(doc& document) {
    // The check runs before the edit exists, so a refused selection throws without changing the
    // document.
    document.perform_edit(std::make_unique<crop_hf_edit>(checked_crop_rect(document.selection)));
}

}  // namespace

void add_crop_commands(quorin::command_table& table) {
    table.add({{"edit.crop",
                "Crop",
                "Shift+R",
                "Crop the document to the containing rectangle of the current selection",
                on_edit_crop,
                {.enabled = can_crop}}});
    // A macro does not pass through can_crop, so the rule against floating selections is stated
    // again here.
    add_macro_keywords({{"crop", maker_of<crop_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
