// Navigation Options: how fast the keyboard flies the camera and what the scene does after navigating or editing. The
// same dialog edits the defaults in the preferences, which new documents take, and the active document's own pair.
#pragma once

#include "settings/flight_options.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

enum class flight_options_scope { defaults, document };

class flight_options_dialog : public quorin::CRuggedDialog {
public:
    flight_options_dialog(object_flight_properties& flight, post_flight_prefs& after, flight_options_scope scope);

private:
    void log_closing() const;

    object_flight_properties& flight_;
    post_flight_prefs& after_;
    flight_options_scope scope_;
};

}  // namespace mesaform
