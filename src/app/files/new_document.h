// File > New and New from Clipboard.
#pragma once

#include <string>

#include "georef/coordsys/heightfield_coordsys.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class app_window;

struct new_document_options {
    std::string name;
    int width = 256;
    int breadth = 256;
    bool plus_one = false;  // a preset counts cells, so it takes one post more each way
    quorin::coordsys_kind coordsys = quorin::coordsys_kind::local;
};

struct new_document_memory {
    int next_number = 1;  // of the next Untitled document
    new_document_options options;
};

class new_file_dialog : public quorin::CRuggedDialog {
public:
    explicit new_file_dialog(new_document_options& options);

private:
    void fill_presets();
    void apply_preset();
    void edit_presets();

    int preset_ = 0;
    quorin::choice_field* presets_;
    quorin::check_field* plus_one_;
    quorin::number_field* width_;
    quorin::number_field* breadth_;
};

void on_file_new(app_window& window);

// A new document of what the clipboard holds: elevations with their selection and georeference, or a text of numbers.
void on_file_new_from_clipboard(app_window& window);

}  // namespace mesaform
