// The Open and Save dialog of the whole program: with the favourite folders below it, and a file name whose extension
// follows the chosen type.
#pragma once

#include <QFileDialog>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/files/pathspec.h"
#include "ui/folder_prefs.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace quorin {

// Opening wants a file that exists. Saving wants a folder that exists, and asks before it replaces a file.
enum class file_access { open, save };

struct file_dialog_options {
    file_access access = file_access::open;
    std::string filter;             // labels and patterns: "Log files (*.log)|*.log|Images (*.tga)|*.tga;*.tif||"
    std::string default_extension;  // for a name to open that lacks one, and for saving when there is no filter
    std::string title;              // "Open" or "Save As" when empty
    const folder_prefs* favorites = favorite_folders();
};

class nice_file_dialog : public QFileDialog {
public:
    explicit nice_file_dialog(file_dialog_options options, std::string_view initial_path = {},
                              QWidget* parent = nullptr);

    // The chosen file, or nothing when the user cancels.
    std::optional<pathspec> run();

    // The position of the chosen type in the filter.
    int type_index() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start_at(std::string_view path);
    void set_types();
    void set_name(const QString& name);
    void add_favorite_buttons();
    void go_to_favorite(const favorite_folder& folder);
    void follow_type();
    bool complete_name();
    void let_long_name_through();
    bool check_chosen_file(const QString& path);
    QString typed_path() const;

    file_dialog_options options_;
    QLineEdit* name_box_ = nullptr;
    QComboBox* type_box_ = nullptr;
    QAbstractButton* accept_button_ = nullptr;
    std::optional<QString> name_before_type_change_;
};

// Starts from `path`, and changes it when the user confirms.
bool browse_file(pathspec& path, const file_dialog_options& options);

}  // namespace quorin
