// Stroke: replaces the selection by a band along its edges.
#include <algorithm>
#include <cmath>

#include "document/edits/sel_edit.h"
#include "edits/bound_measures.h"
#include "edits/distance_fields.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/changing/outline_posts.h"
#include "edits/selection/selection_rules.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "heightfield/masks/brush_mask.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Twice the side of the largest grid: a pen as wide, laid on any edge, reaches across the whole of it.
constexpr int widest_stroke = 65535;

// A pen that reaches from every edge to every cell of the mask selects all of it, as any wider one does; so it need be
// no wider, and its memory follows the mask rather than the typed width.
int pen_side_for(int width_px, const quorin::int_rect& edges_and_mask) {
    const auto across = std::ceil(std::hypot(edges_and_mask.width(), edges_and_mask.height()));
    return static_cast<int>(std::min<double>(width_px, 2 * across + 3));
}

void stamp(quorin::mask_map16& mask, const quorin::brush_mask_float& pen, quorin::int_point centre) {
    for (int y = 0; y < pen.side(); ++y) {
        const int row = centre.y - pen.half() + y;
        const int left = centre.x - pen.half() + pen.row_start(y);
        const auto run = quorin::int_rect{left, row, left + pen.row_length(y) - 1, row}.intersected(mask.extents());
        if (run.has_cells()) std::ranges::fill(mask.row(row, run), mask.full_value);
    }
}

class stroke_selection_edit : public sel_edit {
public:
    stroke_selection_edit() : sel_edit({"Stroke Selection", "Select stroke"}) {}

    void set_width(const ground_measure& width) {
        description = "Select stroke, width = " + width.text;
        width_px_ = width.to_pixel_distance_rounded();
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        set_width(get_ground_measure(args, "linewidth", state));
    }

    void perform(doc_state& state) override {
        if (width_px_ <= 0) throw quorin::range_error();
        // A macro may stroke a floating selection: the band then lies where that was shown.
        hf_selection& selection = state.selection;
        const outline_posts edge(selection);
        const quorin::int_point offset = selection.float_offset();
        selection.clear();

        quorin::brush_mask_float pen;
        pen.set_size(pen_side_for(width_px_, selection.extents().united(edge.bounds().translated(offset.x, offset.y))));
        pen.build_round_footprint(quorin::brush_falloff::hard);
        edge.for_each([&](int column, int row) { stamp(selection, pen, {offset.x + column, offset.y + row}); });
    }

private:
    int width_px_ = 0;
};

class stroke_selection_dialog : public quorin::CRuggedDialog {
public:
    stroke_selection_dialog(ground_measure& diameter, const doc_state& document)
        : CRuggedDialog("Create Selection by Stroking", "selecting/changing/stroke.htm") {
        form().add_note("The current selection will be replaced with one made by stroking its edges.");
        auto& field = form().add_measure("Stroke &diameter:", diameter, {.log_name = "m_gmDiameter"});
        // The pen is measured in posts, so the check is the edit's own.
        form().on_save([&] {
            const int posts = posts_of(field, bound_to(document, diameter));
            if (posts <= 0) field.fail("Please enter a stroke diameter of at least one pixel.");
            if (posts > widest_stroke) {
                field.fail(quorin::format_text("Please enter a stroke diameter of at most %d pixels.", widest_stroke));
            }
        });
    }
};

void on_stroke_selection(doc& document) {
    ground_measure& diameter = preferences().selection_dialogs.stroke_diameter;
    stroke_selection_dialog(diameter, document).run();

    auto edit = std::make_unique<stroke_selection_edit>();
    edit->set_width(bound_to(document, diameter));
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_stroke_selection_commands(quorin::command_table& table) {
    table.add({{"selection.stroke",
                "&Stroke...",
                "",
                "Convert selection to its edges",
                on_stroke_selection,
                {.enabled = has_normal_selection}}});
    add_macro_keywords({{"selection_stroke", maker_of<stroke_selection_edit>()}});
}

}  // namespace mesaform
