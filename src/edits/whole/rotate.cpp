// Rotate: turns the heightfield, the selected area or the floating piece clockwise by an angle.
#include <cmath>
#include <string>

#include "document/doc.h"
#include "document/edits/sel_edit.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/number_text.h"
#include "heightfield/operations/rotate.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Applies to macro lines without a quality. The menu commands use the remembered choice instead.
constexpr int default_macro_quality = 3;

// "22.5° Clockwise", or for 0 degrees the sign and a blank alone.
std::string turn_text(double degrees, bool capitalised) {
    // The sign is told by the word and the number is printed without it, so -90 reads "90°
    // counterclockwise".
    const char* direction = degrees > 0 ? "clockwise" : degrees < 0 ? "counterclockwise" : "";
    std::string words = direction;
    // Both words begin with the same letter, so one replacement does for either. For 0 degrees
    // there is no letter to replace.
    if (capitalised && !words.empty()) words[0] = 'C';
    return quorin::format_number(std::abs(degrees), 3, ',') + "° " + words;
}

// Positive degrees turn clockwise, negative ones counterclockwise.
struct turn {
    double degrees = 0;
    int quality = default_macro_quality;  // 1, rough, to 4, smoothest
};

// Shared by both edits, so that their macro lines take the same arguments.
turn read_turn(quorin::script_args& args) {
    turn read;
    read.degrees = get_number(args, "by");
    read.quality = get_count(args, "quality", default_macro_quality);
    return read;
}

// Handles the whole heightfield and a selection that does not float. A floating piece has its own
// edit below, and rotate_by chooses between the two.
class rotate_hf_edit : public doc_edit {
public:
    rotate_hf_edit()
        : doc_edit({.progress_text = "Rotating"},
                   {.changes_heightfield = true, .changes_selection = true, .shows_progress = true}) {}

    // The flag affects the wording alone. perform looks at the selection itself when it decides
    // what to turn.
    void set_params(turn how, bool has_selection) {
        turn_ = how;
        title = "Rotate " + std::string(has_selection ? "Selection " : "Heightfield ") + turn_text(how.degrees, true);
        description =
            "Rotate " + std::string(has_selection ? "selection " : "heightfield ") + turn_text(how.degrees, false);
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        set_params(read_turn(args), state.selection.has_selection());
    }

    void perform(doc_state& state) override {
        // The menu never gets here with a floating piece, as rotate_by picks the other edit, but a
        // macro line can.
        if (state.selection.is_floating()) throw quorin::general_error("selection must not be floating");
        if (state.selection.has_selection()) {
            // A selected area ends up as a floating piece, whereas without a selection the
            // heightfield itself is turned.
            state.selection.rotate_into_floating(turn_.degrees, turn_.quality, progress);
        } else {
            rotate(state.hf, turn_.degrees, turn_.quality, progress);
            // Comes after the turn, so that the selection is made from the heightfield as it now
            // is.
            state.selection.reset_to_heightfield();
        }
    }

private:
    turn turn_;
};

// The counterpart for a piece that already floats. It does not declare a change to the
// heightfield, as rotate_hf_edit does.
class rotate_floating_selection_edit : public sel_edit {
public:
    rotate_floating_selection_edit() : sel_edit({.progress_text = "Rotating"}, {.shows_progress = true}) {}

    void set_params(turn how) {
        turn_ = how;
        title = "Rotate Selection " + turn_text(how.degrees, true);
        description = "Rotate floating selection " + turn_text(how.degrees, false);
    }

    void read_macro_args(quorin::script_args& args, doc_state&) override { set_params(read_turn(args)); }

    void perform(doc_state& state) override {
        if (!state.selection.is_floating()) throw quorin::general_error("selection must be floating");
        // The piece is detached first, and the turn is then the same call that rotate_hf_edit
        // makes for a plain selection.
        state.selection.detach_floating_piece();
        state.selection.rotate_into_floating(turn_.degrees, turn_.quality, progress);
    }

private:
    turn turn_;
};

// What the Other Angle dialog last confirmed, for as long as the program runs. The fixed turns take its quality.
struct rotation_choices {
    // Taken together with the direction, so -90 counterclockwise is the same turn as 90 clockwise.
    double angle = 0;
    int direction = 0;  // clockwise, counterclockwise
    // Counts from 0 as a position in the dialog's list, one less than the quality in turn.
    int quality = 0;    // rough, smooth, smoother, smoothest
};

// One set of choices serves all documents. It is created on the first call, with the defaults
// above.
rotation_choices& remembered() {
    static rotation_choices choices;
    return choices;
}

class arbitrary_hf_rotation_dialog : public quorin::CRuggedDialog {
public:
    arbitrary_hf_rotation_dialog(rotation_choices& choices, bool has_selection)
        : CRuggedDialog(has_selection ? "Rotate Selection" : "Rotate Heightfield",
                        "modeling/altering/transforms/rotate.htm") {
        form().add_note(has_selection ? "Choose an angle by which to rotate the current selection. The rotated area "
                                        "will be placed into a floating selection."
                                      : "Choose an angle by which to rotate the heightfield.");
        // The positions in this list are the values of direction, and on_rotate_other_angle relies
        // on 1 being counterclockwise.
        form()
            .add_real("&Angle:", choices.angle, {.min = -360, .max = 360, .suffix = "degrees", .log_name = "m_dAngle"})
            .beside()
            .add_choice("", choices.direction, {"clockwise (right)", "counterclockwise (left)"})
            .named("Direction")
            .logged_as("m_nDir");
        form()
            .add_choice("&Quality:", choices.quality, {"Rough", "Smooth", "Smoother", "Smoothest"})
            .logged_as("m_eQuality");
    }
};

void rotate_by(doc& document, double degrees) {
    // Moves the list position onto the scale of 1 to 4. Until the dialog has been confirmed the
    // position is 0, so the fixed turns run at quality 1, rough.
    const turn how{degrees, remembered().quality + 1};
    // Tested first because rotate_hf_edit refuses a floating piece, just as the other edit refuses
    // anything else.
    if (document.selection.is_floating()) {
        auto edit = std::make_unique<rotate_floating_selection_edit>();
        edit->set_params(how);
        document.perform_edit(std::move(edit));
    } else {
        auto edit = std::make_unique<rotate_hf_edit>();
        edit->set_params(how, document.selection.has_selection());
        document.perform_edit(std::move(edit));
    }
}

void on_rotate_clockwise(doc& document) {
    rotate_by(document, 90);
}

void on_rotate_counterclockwise(doc& document) {
    rotate_by(document, -90);
}

void on_rotate_half_turn(doc& document) {
    rotate_by(document, 180);
}

void on_rotate_other_angle(doc& document) {
    // The dialog works on a copy, so the remembered choices stay as they were if run() leaves by
    // an exception.
    rotation_choices choices = remembered();
    arbitrary_hf_rotation_dialog(choices, document.selection.has_selection()).run();
    // Must come before rotate_by, which reads the quality from the remembered choices and not from
    // an argument.
    remembered() = choices;
    // 30 degrees counterclockwise becomes -30, while -30 counterclockwise becomes 30, a clockwise
    // turn.
    rotate_by(document, choices.direction == 1 ? -choices.angle : choices.angle);
}

}  // namespace

void add_rotate_commands(quorin::command_table& table) {
    table.add({
        {"filter.rotate_clockwise", "90° Clockwise", "",
         "Rotate the selected area 90 degrees clockwise into a floating selection", on_rotate_clockwise},
        {"filter.rotate_counterclockwise", "90° Counterclockwise", "",
         "Rotate the selected area 90 degrees counterclockwise into a floating selection", on_rotate_counterclockwise},
        {"filter.rotate_180", "180°", "", "Rotate the selected area 180 degrees into a floating selection",
         on_rotate_half_turn},
        {"filter.rotate", "&Other Angle...", "", "Rotate the selected area into a floating selection",
         on_rotate_other_angle},
    });
    // A macro has to name the right edit itself: each of the two throws when the selection is in
    // the other's state.
    add_macro_keywords({
        {"rotate", maker_of<rotate_hf_edit>()},
        {"selection_rotate_floater", maker_of<rotate_floating_selection_edit>()},
    });
}

}  // namespace mesaform
