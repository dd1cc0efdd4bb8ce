// Select Elevations: the posts that lie within a range, wherever they are.
#include <algorithm>

#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/making/create_selection_edit.h"
#include "edits/selection/making/integrate_selection_dialog.h"
#include "edits/selection/selection_rules.h"
#include "foundation/system/strips.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Compares each post under the mask with an inclusive range and changes the weights of those that
// match. set_range has to come before perform, as the default range holds nothing but 0.
class select_elevations_edit : public create_selection_edit {
public:
    select_elevations_edit() : create_selection_edit({"Select Elevations"}) {}

    // The ends may come in either order: from 500 to 200 is kept as low 200 and high 500, while
    // the description shows them as entered. Raw values are kept because perform compares them
    // directly with the stored posts.
    void set_range(const elev_measure& from, const elev_measure& to, quorin::selection_mode how) {
        mode = how;
        low_ = static_cast<float>(from.to_raw());
        high_ = static_cast<float>(to.to_raw());
        if (low_ > high_) std::swap(low_, high_);
        description = "Select heightfield elevations from " + from.text + " to " + to.text + ", mode = " + mode_name();
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        const elev_measure from = get_elev_measure(args, "from", state);
        const elev_measure to = get_elev_measure(args, "to", state);
        set_range(from, to, get_simple_blend_mode(args, "style", quorin::selection_mode::replace));
    }

    // A macro may add to a floating selection, or subtract from it. Then the elevations are those of the piece.
    void perform(doc_state& state) override {
        hf_selection& selection = state.selection;
        // Has to come first, since replace clears the selection and the lines below must see it in
        // that state. The value is full for replace and add, and 0 for subtract.
        const std::uint16_t value = begin_area(selection);
        // Where the mask's posts lie in the linked heightfield. The mask's rows count from its own
        // top, hence the added top below: with a top of 40, mask row 3 reads heightfield row 43.
        const quorin::int_rect under_mask = selection.linked_area(selection.extents());
        // A row reads its own posts and writes its own weights, so no row depends on the result of
        // another.
        quorin::for_each_row(selection.extents(), progress, [&](int y) {
            const std::span<const float> posts = selection.linked_heightfield().row(under_mask.top + y, under_mask);
            const std::span<std::uint16_t> weights = selection.row(y);
            // Writes over the weights it reads, which works because each weight is passed in
            // before its place is overwritten.
            std::ranges::transform(posts, weights, weights.begin(), [&](float elevation, std::uint16_t weight) {
                // With a range of 100 to 200, a post at exactly 200 takes the value, and one at
                // 200.5 keeps its weight. A kept weight is 0 after replace and the old one
                // otherwise. A NaN post fails both comparisons and keeps its weight too.
                return elevation >= low_ && elevation <= high_ ? value : weight;
            });
        });
    }

private:
    float low_ = 0;
    float high_ = 0;
};

class select_elevations_dialog : public quorin::CRuggedDialog {
public:
    select_elevations_dialog(elev_measure& from, elev_measure& to)
        : CRuggedDialog("Select Elevations", "selecting/making/auto/elev_range.htm") {
        form().add_note(
            "Choose an elevation range. The resulting area will then alter the current selection marquee as "
            "specified.");
        form().add_note("Select those points which are between");
        quorin::dialog_form& range = form().add_row();
        // The captions are empty because the row reads as the end of the sentence above, so
        // named() tells the two fields apart.
        range.add_measure("", from, {.width = 12, .suffix = "and", .log_name = "m_emElev1"}).named("From");
        range.add_measure("", to, {.width = 12, .suffix = "inclusive", .log_name = "m_emElev2"}).named("To");
    }
};

void on_select_elevations(doc& document) {
    selection_dialog_settings& remembered = preferences().selection_dialogs;
    // Copies, so that cancelling this dialog or the next one leaves the remembered elevations
    // alone.
    elev_measure from = remembered.first_elevation;
    elev_measure to = remembered.second_elevation;
    select_elevations_dialog(from, to).run();
    const quorin::selection_mode mode = ask_integrate_mode();
    remembered.first_elevation = from;
    remembered.second_elevation = to;

    auto edit = std::make_unique<select_elevations_edit>();
    // Binds to the document only now, after the unbound values have been stored for the next use.
    edit->set_range(bound_to(document, from), bound_to(document, to), mode);
    document.perform_edit(std::move(edit));
}

}  // namespace

// Only the command insists that nothing floats; the keyword has no such condition, which is why
// perform asks for the linked area.
void add_select_elevations_commands(quorin::command_table& table) {
    table.add({{"selection.elevations",
                "Select &Elevations...",
                "",
                "Replace, add to, or subtract from current selection by choosing an elevation range",
                on_select_elevations,
                {.enabled = is_nothing_floating}}});
    add_macro_keywords({{"select_elevs", maker_of<select_elevations_edit>()}});
}

}  // namespace mesaform
