/*
 * Selects a rectangle or an ellipse given by two corners. Both the dialog and the macro reader
 * hand their corners to set_area, which turns them into a pixel rectangle and writes the
 * description; perform then applies that rectangle to the mask. set_area must therefore come
 * before perform. The dialog's corners are remembered for the next time, apart from the copies
 * bound to the document.
 */
#include "edits/selection/making/select_area.h"

#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/making/integrate_selection_dialog.h"
#include "edits/selection/selection_rules.h"
#include "foundation/text/format_text.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

void select_area_edit::set_area(const ground_point_measure& from, const ground_point_measure& to,
                                quorin::selection_mode how) {
    const quorin::int_point first = from.to_pixel_position_point();
    const quorin::int_point last = to.to_pixel_position_point();
    mode = how;
    area_ = {first.x, first.y, last.x, last.y};
    // Both edges count, so columns 10 to 19 give 10 pixels. The leading 1LL makes the whole sum 64
    // bits wide, which keeps corners far apart from overflowing an int and matches %lld; it has to
    // stay in front.
    description =
        quorin::format_text("Select %s area, mode = %s, rect = (%s, %s) - (%s, %s); %lld x %lld pixels", shape_name(),
                            mode_name().c_str(), from.x.text.c_str(), from.z.text.c_str(), to.x.text.c_str(),
                            to.z.text.c_str(), 1LL + last.x - first.x, 1LL + last.y - first.y);
}

void select_area_edit::read_macro_args(quorin::script_args& args, doc_state& state) {
    const ground_point_measure from = get_ground_point_measure(args, "from", state);
    const ground_point_measure to = get_ground_point_measure(args, "to", state);
    set_area(from, to, get_simple_blend_mode(args, "style", quorin::selection_mode::replace));
}

void select_area_edit::perform(doc_state& state) {
    // select_shape takes no mode, so the selection must be told beforehand how to combine the
    // shape with what it holds.
    state.selection.set_mode(mode);
    state.selection.select_shape(area_, elliptical_);
}

namespace {

class select_area_dialog : public quorin::CRuggedDialog {
public:
    // The fields and the log work on the caller's two measures, which have to outlive the dialog.
    select_area_dialog(ground_point_measure& north_west, ground_point_measure& south_east)
        : CRuggedDialog("Select Area", "selecting/making/numerically.htm") {
        const quorin::text_options edge{.width = 14};
        // Three columns, filled row by row, lay the fields out like a compass: north in the middle
        // above, west and east beside the picture, south below. The empty labels hold the corners;
        // the last corner needs none, as nothing follows it.
        quorin::dialog_form& compass = form().add_grid(3);
        compass.add_label("");
        compass.add_measure("&North:", north_west.z, edge);
        compass.add_label("");
        compass.add_measure("&West:", north_west.x, edge);
        compass.add_picture("sel_area");
        compass.add_measure("&East:", south_east.x, edge);
        compass.add_label("");
        compass.add_measure("&South:", south_east.z, edge);
        form().log_also([&north_west, &south_east] {
            return "\tm_NW[0] = " + north_west.x.text + "\n\tm_NW[1] = " + north_west.z.text +
                   "\n\tm_SE[0] = " + south_east.x.text + "\n\tm_SE[1] = " + south_east.z.text + '\n';
        });
    }
};

void on_select_area(doc& document) {
    selection_dialog_settings& remembered = preferences().selection_dialogs;
    // Works on copies, because there are two dialogs to get through. Cancelling either one throws,
    // and the remembered corners stay as they were.
    ground_point_measure from = remembered.area_north_west;
    ground_point_measure to = remembered.area_south_east;
    select_area_dialog(from, to).run();
    const quorin::selection_mode mode = ask_integrate_mode();
    remembered.area_north_west = from;
    remembered.area_south_east = to;

    auto edit = std::make_unique<rectangular_selection_edit>();
    // Only the edit gets bound measures. The remembered ones stay as entered, so they can be bound
    // to another document later.
    edit->set_area(bound_to(document, from), bound_to(document, to), mode);
    document.perform_edit(std::move(edit));
}

bool can_select_area(const doc& document) {
    return is_nothing_floating(document) && !doc::marker_tool_active();
}

}  // namespace

void add_select_area_commands(quorin::command_table& table) {
    table.add({{"selection.area",
                "S&elect Area...",
                "",
                "Select an area using explicit coordinates",
                on_select_area,
                {.enabled = can_select_area}}});
    // The ellipse has a keyword but no command in this table. Both keywords read the same
    // arguments.
    add_macro_keywords({
        {"select", maker_of<rectangular_selection_edit>()},
        {"select_ellipse", maker_of<elliptical_selection_edit>()},
    });
}

}  // namespace mesaform
