// Fields for paths and URLs, and their "Browse..." buttons.
#pragma once

#include <QLabel>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/files/pathspec.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/forms/dialog_form.h"

namespace quorin {

struct path_options {
    bool must_exist = false;
    bool allow_empty = false;
    std::optional<file_dialog_options> browse;  // adds a button that chooses a file
    bool browse_folder = false;                 // adds one that chooses a folder
    std::string browse_text = "&Browse...";
    std::string log_name;
};

// Refuses an invalid path with "Please specify a valid pathspec.".
text_field& add_path(dialog_form& form, std::string_view label, pathspec& path, path_options options = {});

// When it is required, refuses an invalid URL with "Please specify a valid URL.".
text_field& add_url(dialog_form& form, std::string_view label, binding<std::string> address, bool required);

// For a button of the dialog's own. They start from the field's text; on OK they replace it and focus the field.
bool browse_file_for_item(text_field& field, const file_dialog_options& options);
bool browse_folder_for_item(text_field& field, std::string_view title = "Current Selection");

// Shows a path, with the end of its folder giving way to "..." as far as the width demands.
class io_ref_control : public QLabel {
public:
    io_ref_control();

    void show_abbreviated_pathspec(std::string_view path);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string path_;
};

// Such a label, which follows every change on the form.
widget_item& add_path_label(dialog_form& form, std::string_view label, std::function<std::string()> path);

}  // namespace quorin
