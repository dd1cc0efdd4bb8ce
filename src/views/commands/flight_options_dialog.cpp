/*
 * Builds one form for both uses of the dialog and logs the result when it saves. The constructor
 * ties the fields to the caller's two structs, which the dialog holds by reference, so both must
 * outlive it. The scope alters only wording: the title, help page, note and log heading. Saving
 * runs log_closing, which reads those same structs instead of the fields.
 */
#include "views/commands/flight_options_dialog.h"

#include "foundation/logging/command_log.h"
#include "foundation/text/text_utilities.h"

namespace mesaform {
namespace {

bool is_document(flight_options_scope scope) {
    return scope == flight_options_scope::document;
}

}  // namespace

flight_options_dialog::flight_options_dialog(object_flight_properties& flight, post_flight_prefs& after,
                                             flight_options_scope scope)
    : CRuggedDialog(
          is_document(scope) ? "Navigation Options" : "Default Navigation Options",
          is_document(scope) ? "viewing/window/scene/navigate/options.htm" : "preferences/navigation_options.htm"),
      flight_(flight),
      after_(after),
      scope_(scope) {
    // Its lines are written on closing only, in an order of their own.
    set_log_name("");

    // Linear and rotational speed share this range; momentum has its own, in percent.
    const quorin::number_options speed{.min = 0.1, .max = 10};
    auto& speeds = form().add_group("Keyboard navigation speed");
    speeds.add_real("&Linear:", flight.linear_speed, speed).beside().add_check("A&uto", flight.automatic_speed);
    speeds.add_real("&Rotational:", flight.rotational_speed, speed);
    speeds.add_real("&Momentum:", flight.inertia, {.min = 0, .max = 100, .suffix = "%"});

    auto& afterwards = form().add_group("After navigating or editing...");
    auto& draw = afterwards.add_check("&Draw the scene using its normal appearance", after.draw_after);
    // The delay means something only if the scene is drawn afterwards, so this box follows the one
    // above.
    auto& wait = afterwards.add_check("&Wait", after.wait_before_drawing).enabled_when(draw.checked());
    // The seconds need both ticks. The wait box can be ticked while drawing is off, so testing it
    // alone would not be enough.
    wait.beside()
        .add_real("", after.wait_seconds, {.min = 0.1, .max = 10, .suffix = "seconds before drawing"})
        .named("Seconds")
        .enabled_when([&draw, &wait] { return draw.value() && wait.value(); });

    form().add_note(is_document(scope) ? "These settings apply only to the \ncurrently active document."
                                       : "These settings apply only to \nnewly created documents and views.");
    form().on_save([this] { log_closing(); });
}

// The two wait lines appear only when drawing is on. With draw_after false, the log goes straight
// from "Draw after flying" to "Auto velocity".
void flight_options_dialog::log_closing() const {
    auto& log = quorin::command_log();
    log.write_message("%s closing:\n", is_document(scope_) ? "CDocPrefsDlg" : "flight_options_dialog");
    log.write_message("\tDraw after flying: %s\n", quorin::bool_text(after_.draw_after));
    if (after_.draw_after) {
        log.write_message("\t\tWait before drawing: %s\n", quorin::bool_text(after_.wait_before_drawing));
        log.write_message("\t\tSeconds to wait: %.3f\n", static_cast<double>(after_.wait_seconds));
    }
    log.write_message("\tAuto velocity: %s\n", quorin::bool_text(flight_.automatic_speed));
    log.write_message("\tLinear velocity: %.4f\n", static_cast<double>(flight_.linear_speed));
    log.write_message("\tRotational velocity: %.4f\n", static_cast<double>(flight_.rotational_speed));
    log.write_message("\tInertia: %.4f\n", static_cast<double>(flight_.inertia));
}

}  // namespace mesaform
