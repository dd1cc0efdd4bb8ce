/*
 * Builds a form with one row for each favourite folder: its name, its location and a button to
 * browse for the location. The loop takes the folders by reference, so the fields are made from
 * the caller's strings and not from copies that end with the pass.
 */
#include "ui/dialogs/folder_prefs_dialog.h"

#include "foundation/files/pathspec.h"
#include "ui/folder_prefs.h"
#include "ui/forms/path_fields.h"

namespace quorin {

folder_prefs_dialog::folder_prefs_dialog(folder_prefs& favorites)
    : CRuggedDialog("Folder Preferences", "preferences/folders.htm") {
    set_icon("folder");
    form().add_note(
        "This dialog lets you define a set of preferred folders to which you can easily navigate when opening and "
        "saving files.");

    dialog_form& table = form().add_grid(2);
    table.add_label("Folder Names");
    table.add_label("Directory Locations");
    for (int row = 1; favorite_folder & folder : favorites.folders) {
        // The count starts at 1 and moves once a row, so the first row has "Name 1", "Location 1"
        // and "Browse 1".
        const std::string number = std::to_string(row++);
        table.add_text("", folder.name, {.max_length = favorite_folder::max_name_length, .width = 18, .trimmed = true})
            .named("Name " + number);
        auto& path = table.add_text("", folder.path, {.width = 42, .trimmed = true})
                         .named("Location " + number)
                         .must([](const std::string& text) { return text.size() <= pathspec::max_length; },
                               "Please enter no more than 260 characters.");
        // The handler holds a reference to the field, which must therefore live as long as the
        // button.
        path.beside().add_button("Browse...", [&path] { browse_folder_for_item(path); }).named("Browse " + number);
    }
}

}  // namespace quorin
