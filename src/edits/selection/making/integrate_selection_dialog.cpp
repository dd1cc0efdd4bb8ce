/*
 * Asks one question in a dialog and returns the answer; the form works directly on the stored
 * preference, which therefore holds the new choice when the dialog closes.
 */
#include "edits/selection/making/integrate_selection_dialog.h"

#include "settings/prefs.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

class integrate_selection_dialog : public quorin::CRuggedDialog {
public:
    // The labels follow the order of selection_mode, so a reordering there has to be repeated
    // here.
    explicit integrate_selection_dialog(quorin::selection_mode& mode)
        : CRuggedDialog("Integrate Selection", "selecting/making/integrate.htm") {
        form().add_note("You have defined a new selection area. How do you want to treat the old area?");
        form()
            .add_choice("", mode, {"Replace it", "Add to it", "Subtract from it"}, {.log_name = "m_eSelAddMode"})
            .named("Mode");
    }
};

}  // namespace

quorin::selection_mode ask_integrate_mode() {
    quorin::selection_mode& mode = preferences().selection_dialogs.integrate_mode;
    integrate_selection_dialog(mode).run();
    return mode;
}

}  // namespace mesaform
