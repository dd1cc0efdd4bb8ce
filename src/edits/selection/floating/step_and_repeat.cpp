// Step and Repeat: copies the selected ground again and again along a fixed step, each copy from the one before.
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/selection_rules.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/text/format_text.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

using quorin::merge_mode;

// Keeps the piece floating between rounds: each round moves it, merges it into the ground and
// makes sure that it floats again. The constructor's defaults serve the macro keyword, whose
// arguments then overwrite all three fields.
class step_and_repeat_selection_edit : public doc_edit {
public:
    explicit step_and_repeat_selection_edit(quorin::int_point step = {}, int times = 0, merge_mode effect = {})
        : doc_edit({"Step and Repeat Selection", "Step and Repeat Selection"},
                   {.changes_heightfield = true, .changes_selection = true}),
          step_(step),
          times_(times),
          effect_(effect) {}

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        // The step is converted as an offset, a distance between two points, and not as a position
        // on the ground.
        step_ = get_ground_point_measure(args, "by", state).to_pixel_offset_point();
        times_ = get_count(args, "iterations");
        effect_ = get_blend_mode(args, "combinestyle");
    }

    void perform(doc_state& state) override {
        hf_selection& selection = state.selection;
        // The selection may be normal or already floating. With a count of 0 this is all that
        // happens, and the piece stays floating.
        lift(selection);
        for (int done = 0; done < times_; ++done) {
            // Tests the place of the last copy, before the move. With a width of 100, an origin at
            // 90 and a step of 20, one more copy is merged at 110, and the next round stops. This
            // also ends a long run early once the copies have left the ground.
            if (!selection.has_selection() || !selection.float_origin_inside(state.hf.width(), state.hf.breadth()))
                return;
            // The steps add up: with a step of 5 posts, the copies land 5, 10 and 15 posts from
            // the start.
            selection.move_float_offset(step_);
            selection.defloat_into(effect_, true);
            lift(selection);
            // Counts the round just finished, so four rounds report 0.25, 0.5, 0.75 and 1. The
            // division is never by 0, because the loop has no rounds then.
            quorin::report_progress(progress, static_cast<float>(done + 1) / static_cast<float>(times_));
        }
    }

private:
    // Leaves an empty selection and a piece that already floats as they are, so it can be called
    // after any merge.
    static void lift(hf_selection& selection) {
        if (selection.has_selection() && !selection.is_floating()) selection.float_in_place();
    }

    quorin::int_point step_;
    int times_;
    merge_mode effect_;
};

// Works on the remembered settings themselves, so on_step_and_repeat reads the accepted values
// from there.
class step_and_repeat_selection_dialog : public quorin::CRuggedDialog {
public:
    explicit step_and_repeat_selection_dialog(selection_dialog_settings& values)
        : CRuggedDialog("Step and Repeat Selection", "modeling/altering/copying/snr.htm") {
        form().add_note(
            "This feature is useful for making vehicle tracks, etc. Choose a direction to repeatedly copy the current "
            "selection in, and how many times to do so.");
        form().add_measure("&Step:", values.repeat_step.x, {.width = 12, .suffix = "horizontally and"});
        form().add_measure(" ", values.repeat_step.z, {.width = 12, .suffix = "breadthwise"}).named("Breadthwise step");
        form().add_count("&Repeat:", values.repeat_times,
                         {.min = 1, .max = 10000, .suffix = "times", .log_name = "m_nTimes"});
        // The labels must keep the order of merge_mode, because the position of the chosen one is
        // cast to that type.
        auto& effect = form().add_choice("&Effect:", values.repeat_effect,
                                         {"Replace", "Add", "Subtract", "Union", "Intersect", "Difference", "Average"});
        form().log_also([&values] {
            return quorin::format_text("\tm_gmXamt = %s\n\tm_gmZamt = %s\n\tm_nEffect = %d\n",
                                       values.repeat_step.x.text.c_str(), values.repeat_step.z.text.c_str(),
                                       values.repeat_effect);
        });
        // Runs when the form is saved; fail() marks the effect as not accepted. The lambda refers
        // to the field itself, so it remains valid after the constructor has returned.
        form().on_save([&effect] {
            const auto chosen = effect.as<merge_mode>();
            if (chosen != merge_mode::add && chosen != merge_mode::subtract) return;
            quorin::report_error(
                "add and subtract effects are not currently supported by the Step and Repeat feature -- sorry.");
            effect.fail();
        });
    }
};

void on_step_and_repeat(doc& document) {
    selection_dialog_settings& values = preferences().selection_dialogs;
    step_and_repeat_selection_dialog(values).run();

    const quorin::int_point step = bound_to(document, values.repeat_step).to_pixel_offset_point();
    // Tested after the conversion to whole posts, since a short distance can come out as 0 in both
    // directions. Each copy would then land on the one before.
    if (step == quorin::int_point{}) return;
    document.perform_edit(std::make_unique<step_and_repeat_selection_edit>(
        step, values.repeat_times, static_cast<merge_mode>(values.repeat_effect)));
}

}  // namespace

// The command is open to normal and floating selections alike, as perform takes either.
void add_step_and_repeat_commands(quorin::command_table& table) {
    table.add({{"selection.step_and_repeat",
                "Step and &Repeat...",
                "",
                "Duplicate the selection any number of times in any direction",
                on_step_and_repeat,
                {.enabled = is_anything_selected}}});
    add_macro_keywords({{"selection_step_and_repeat", maker_of<step_and_repeat_selection_edit>()}});
}

}  // namespace mesaform
