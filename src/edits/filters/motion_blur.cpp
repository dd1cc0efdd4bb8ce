// Motion Blur: smears the ground along a straight line.
#include <cmath>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/distance_fields.h"
#include "edits/filters/blur_parts.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "heightfield/filters/motion_blur.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Smears the heightfield by a whole number of posts along a direction given in degrees. The dialog
// keeps a separate angle and turning direction; on_filter_motion_blur folds them into one signed
// angle, and this constant is the list position that flips the sign. Macros pass the signed angle
// directly. Both routes meet in set_values, which must run before perform because the initial
// distance and angle are zero.
constexpr int counterclockwise = 1;  // in the dialog's list

class motion_blur_hf_edit : public hf_edit {
public:
    motion_blur_hf_edit() : hf_edit({"Motion Blur", "", "Motion blurring"}, {.shows_progress = true}) {}

    // A negative angle is counterclockwise.
    void set_values(const ground_measure& distance, float degrees) {
        distance_ = distance.to_pixel_distance_rounded();
        // Only a negative distance is refused; zero is let through, as the dialog's message also
        // says.
        if (distance_ < 0) throw quorin::range_error();
        degrees_ = degrees;
        // The word carries the sign, so the number is shown without it: -30 is described as 30°
        // counterclockwise.
        const char* direction = degrees > 0 ? "clockwise" : degrees < 0 ? "counterclockwise" : "";
        description = "Motion blur " + distance.text + " at " + described(std::abs(degrees)) + "° " + direction;
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        // Read into a variable first, because C++ does not fix the order in which function
        // arguments are evaluated. This way the distance is read before the angle.
        const ground_measure distance = get_ground_measure(args, "distance", state);
        set_values(distance, get_number(args, "angle"));
    }

    void perform(doc_state& state) override { motion_blur(state.hf, degrees_, distance_, progress); }

private:
    int distance_ = 0;
    float degrees_ = 0;
};

class motion_blur_dialog : public quorin::CRuggedDialog {
public:
    // The document is needed only for the check on saving, which has to turn the typed distance
    // into posts.
    motion_blur_dialog(filter_settings::motion_blur_values& values, const doc_state& document)
        : CRuggedDialog("Motion Blur", "modeling/altering/smoothing/mblur/linear.htm") {
        form().add_note("Choose a direction angle and a displacement distance.");
        form()
            .add_real("&Angle:", values.angle, {.min = -360, .max = 360, .suffix = "degrees", .log_name = "m_fAngle"})
            .beside()
            .add_choice("", values.direction, {"clockwise (right)", "counterclockwise (left)"})
            .named("Direction");
        auto& distance = form().add_measure("&Distance:", values.distance, {.log_name = "m_gmDistance"});
        // The edit's own check, before anything is kept.
        form().on_save([&values, &document, &distance] {
            if (posts_of(distance, bound_to(document, values.distance)) < 0)
                distance.fail("Please enter a distance of zero or more.");
        });
        // The direction list has no log name of its own, so its position is logged here.
        form().log_also([&values] { return quorin::format_text("\tm_nDir = %d\n", values.direction); });
    }
};

void on_filter_motion_blur(doc& document) {
    if (!document.refuse_if_floating() || !document.refuse_if_flat()) return;
    // The dialog edits the stored preferences themselves, not a copy.
    auto& values = preferences().filters.motion_blur;
    motion_blur_dialog(values, document).run();

    auto edit = std::make_unique<motion_blur_hf_edit>();
    // The dialog accepts -360 to 360 degrees in either direction, so two reversals cancel out: -45
    // with counterclockwise becomes 45, which is clockwise.
    edit->set_values(bound_to(document, values.distance),
                     values.direction == counterclockwise ? -values.angle : values.angle);
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_motion_blur_commands(quorin::command_table& table) {
    table.add(
        {{"filter.motion_blur", "&Motion Blur...", "", "Motion blur along a straight line", on_filter_motion_blur}});
    add_macro_keywords({{"blur_motion", maker_of<motion_blur_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
