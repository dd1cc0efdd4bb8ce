/*
 * Edits a copy of a map pane's style, which the caller takes over only after the dialog is
 * confirmed. Values go from aspects to the widgets on opening and loading, and back through
 * take_values() on OK and saving.
 */
#include "views/appearance/map_pane_view_aspects_dialog.h"

#include <QVBoxLayout>

#include "foundation/errors/catch_ladder.h"
#include "ui/dialogs/file_dialog.h"
#include "views/appearance/appearance_keys.h"
#include "views/map/map_pane.h"

namespace mesaform {

// The initialiser of section_ uses body_, so body_ must be declared before it in the class.
map_pane_view_aspects_dialog::map_pane_view_aspects_dialog(const view_aspects& source)
    : CRuggedDialog("Map Pane Appearance", "viewing/map_appearance.htm"),
      aspects(source),
      body_(new QWidget),
      section_(*new QVBoxLayout(body_)) {
    set_log_name("map_pane_view_aspects_dialog");
    body_->layout()->setContentsMargins(0, 0, 0, 0);
    form().add_widget("", body_);
    form().log_also([this] { return log_aspect_keys(aspects, map_pane_keys()); });
    add_button("Save...", [this] { save_file(); });
    add_button("Load...", [this] { load_file(); });
}

void map_pane_view_aspects_dialog::OnInitDialog() {
    quorin::run_guarded([this] {
        if (section_.show(aspect_layout_file("va_map", "va_0_and_1.xml"), *body_)) {
            section_.exchange(aspects, map_pane_keys(), false);
        }
    });
}

bool map_pane_view_aspects_dialog::take_values() {
    // The checks read the record, so the exchange comes first; refused values therefore remain in
    // aspects while the dialog stays open.
    section_.exchange(aspects, map_pane_keys(), true);
    if (const auto refusal = check_map_style(aspects)) {
        section_.refuse(*refusal);
        return false;
    }
    return true;
}

void map_pane_view_aspects_dialog::OnOK() {
    if (take_values()) CRuggedDialog::OnOK();
}

void map_pane_view_aspects_dialog::save_file() {
    quorin::run_guarded([this] {
        // A refused value ends the save before a file is asked for.
        if (!take_values()) return;
        if (const auto path = choose_style_file(quorin::file_access::save)) aspects.exchange_file(*path, true);
    });
}

void map_pane_view_aspects_dialog::load_file() {
    quorin::run_guarded([this] {
        const auto path = choose_style_file(quorin::file_access::open);
        if (!path) return;
        aspects.exchange_file(*path, false);
        // Brings the loaded values into the widgets; otherwise the next take_values() would
        // overwrite them with the old ones.
        section_.exchange(aspects, map_pane_keys(), false);
    });
}

void edit_map_appearance(map_pane& map) {
    map_pane_view_aspects_dialog dialog(map.aspects);
    if (dialog.confirmed()) map.set_aspects(dialog.aspects);
}

}  // namespace mesaform
