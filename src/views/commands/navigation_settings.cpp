// Navigate > Stay Above Ground and Navigation Options: the document's own settings for flying the camera. Neither is
// undone; both are saved with the document, so a change marks it modified.
#include "views/commands/navigation_settings.h"

#include <string>

#include "document/doc.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/text/format_text.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"
#include "views/commands/flight_options_dialog.h"

namespace mesaform {
namespace {

constexpr char negative_clearance[] = "Clearance distance must be positive.";

// Edits the caller's options through a reference and refuses to save a clearance that cannot be
// read or lies below zero.
class keep_camera_above_ground_dialog : public quorin::CRuggedDialog {
public:
    keep_camera_above_ground_dialog(stay_above_options& options, const quorin::elevation_coordsys* mapping)
        : CRuggedDialog("Stay Above Heightfield", "viewing/window/scene/navigate/stay_above.htm"), options_(options) {
        auto& line = form().add_row();
        auto& keep = line.add_check("&Keep camera at least", options.active);
        auto& clearance = line.add_text("", options.clearance.text, {.width = 12, .trimmed = true})
                              .named("Clearance")
                              .enabled_when(keep.checked());
        line.add_label("above heightfield");
        form().add_note(
            "Keeping the camera above the heightfield can be useful when navigating to avoid looking underneath it.");
        // The clearance is checked whether or not the box is ticked.
        form().on_save([&clearance, mapping] {
            // The text is converted with the document's elevation mapping, so what is tested is
            // the raw value and not the number as typed.
            const elev_measure typed(clearance.value(), mapping);
            double raw = 0;
            // raw starts at 0 and stays there if the conversion is refused, so an unreadable text
            // cannot also be reported as negative.
            if (const auto refused = quorin::refusal_of([&] { raw = typed.to_raw_span(); })) clearance.fail(*refused);
            // Zero is accepted: the camera may then come right down to the ground.
            if (raw < 0) clearance.fail(negative_clearance);
        });
        form().log_also([this] {
            return quorin::format_text("\tm_emElev = %s\n\tm_bStayAbove = %d\n", options_.clearance.text.c_str(),
                                       options_.active ? 1 : 0);
        });
    }

private:
    // Belongs to the caller and must outlive the dialog, since the log callback reads it too.
    stay_above_options& options_;
};

void on_stay_above_ground(doc& document) {
    // The dialog gets a copy, so the document is touched only once run has returned.
    stay_above_options chosen = document.stay_above;
    keep_camera_above_ground_dialog(chosen, document.elevation_mapping()).run();
    document.stay_above.active = chosen.active;
    document.stay_above.clearance.text = chosen.clearance.text;  // it stays bound to the document's mapping
    document.mark_changed();
}

// Works on copies of both structs, as the command above does. The dialog holds references to them,
// so they are declared outside it and are read back after it has gone. Both are stored before the
// document is marked changed.
void on_navigation_options(doc& document) {
    object_flight_properties flight = document.nav_props;
    post_flight_prefs after = document.post_nav;
    flight_options_dialog(flight, after, flight_options_scope::document).run();
    document.nav_props = flight;
    document.post_nav = after;
    document.mark_changed();
}

}  // namespace

// Both handlers take the document and not a view. The menu tick beside the first shows the stored
// setting, so it follows the document that is active.
void add_navigation_settings_commands(quorin::command_table& table) {
    table.add({
        {"navigate.stay_above_ground",
         "Stay &Above Ground...",
         "",
         "Keep the camera above the ground",
         on_stay_above_ground,
         {.checked = [](const doc& document) { return document.stay_above.active; }}},
        {"navigate.navigation_options", "&Navigation Options...", "",
         "View/change navigation speed and post-navigation settings for active document", on_navigation_options},
    });
}

}  // namespace mesaform
