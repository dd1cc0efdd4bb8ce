/*
 * Asks for a pair of values that fixes how pasted numbers become elevations. The dialog edits
 * local copies, and the caller's values are written only once run has returned, so an exception on
 * Cancel leaves them untouched.
 */
#include "views/map/paste_text_elevations_dialog.h"

#include "ui/dialogs/rugged_dialog.h"
#include "ui/forms/dialog_form.h"
#include "ui/forms/fields.h"

namespace mesaform {
namespace {

class paste_text_elevations_dialog : public quorin::CRuggedDialog {
public:
    paste_text_elevations_dialog(double& text_elevation, elev_measure& elevation)
        : CRuggedDialog("Paste Text Elevations", "modeling/pasting/text_elevations.htm") {
        quorin::dialog_form& line = form().add_row();
        line.add_real("&Map a text elevation of", text_elevation, {.min = 1, .max = 5000, .log_name = "m_dTextElev"})
            .named("Text elevation");
        quorin::text_field& target = line.add_measure("&to", elevation, {.width = 14}).named("Elevation");
        form().on_save([&elevation, &target] {
            // Tests the bound value, not the field, so it relies on the form having stored the
            // typed text first.
            if (!elevation.is_valid()) target.fail("Please enter an elevation, such as 10 m or 250 px.");
        });
    }
};

}  // namespace

void ask_text_elevation_mapping(double& text_elevation, elev_measure& elevation) {
    double number = text_elevation;
    elev_measure typed = elevation;
    paste_text_elevations_dialog(number, typed).run();
    text_elevation = number;
    // Only the text is copied back; assigning the whole measure would replace the caller's other
    // state too.
    elevation.text = typed.text;
}

}  // namespace mesaform
