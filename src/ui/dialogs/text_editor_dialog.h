// A plain editor for one text, in a font of fixed pitch, and the editing of the program's text files with it.
#pragma once

#include <string>
#include <string_view>

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

class pathspec;

class text_editor_dialog : public CRuggedDialog {
public:
    // A text that is not changed keeps its very bytes, and one that is keeps its kind of line end.
    text_editor_dialog(std::string_view title, std::string& text);
};

}  // namespace quorin

namespace mesaform {

// Returns whether the user confirmed, and so had the file written. A file that cannot be read throws before any dialog.
bool edit_text_file(const quorin::pathspec& path, std::string_view title);

// The same for <name>.txt. It starts from the one that ships with the program, and is saved in the user folder.
bool edit_app_text_file(std::string_view name, std::string_view title);

}  // namespace mesaform
