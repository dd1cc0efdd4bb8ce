// The base of every modal dialog. A dialog declares its fields in its constructor:
//
//     terrace_dialog::terrace_dialog(int& steps) : CRuggedDialog("Terrace", "modeling/altering/terracing.htm") {
//         form().add_count("&Steps:", steps, {.min = 1, .max = 255, .log_name = "m_nSteps"});
//     }
//
// The variables change only on an OK that passes every check. What a handler throws closes the dialog and arrives at
// the caller of `run` or `DoModal`.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/forms/dialog_form.h"

class QDialogButtonBox;
class QLabel;
class QPixmap;
class QPushButton;
class QSpacerItem;

namespace quorin {

// What `DoModal` returns, unless `EndDialog` was given a code of the dialog's own.
constexpr int dialog_ok = 1;
constexpr int dialog_cancel = 2;

class CRuggedDialog : public QDialog {
public:
    // `help_page` is the dialog's page below resources/docs/, perhaps with "#anchor". Without a parent, the dialog
    // belongs to the window that is in front.
    CRuggedDialog(std::string_view title, std::string help_page, QWidget* parent = nullptr);

    int DoModal();
    bool confirmed() { return DoModal() == dialog_ok; }
    // Throws `dialog_cancelled` unless the user confirms.
    void run();

    // Closes the dialog without saving the form.
    void EndDialog(int result);

    dialog_form& form() { return form_; }
    const std::string& help_page() const { return help_page_; }

    void set_title(std::string_view title);
    // A picture in the top left corner, as `load_icon` names it.
    void set_icon(std::string_view name);
    void set_icon(const QPixmap& picture);  // a null one leaves the corner empty, but keeps its room
    // The user can resize a dialog that has a list or a text box; this is for others.
    void set_resizable() { is_resizable_ = true; }
    // The command log calls a dialog by its class name. An empty name leaves out the heading line.
    void set_log_name(std::string name) { log_name_ = std::move(name); }

    // One more button beside OK and Cancel.
    QPushButton* add_button(std::string_view text, std::function<void()> on_click);
    QPushButton* ok_button() const;
    void remove_cancel_button();

    void accept() override;
    void reject() override;

protected:
    // After the form is loaded and before the dialog shows.
    virtual void OnInitDialog() {}
    // Saves the form and, if that succeeds, closes the dialog.
    virtual void OnOK();
    virtual void OnCancel() { EndDialog(dialog_cancel); }

    // The form's exchange together with its lines in the command log.
    void load_values();
    bool save_values();

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void log_exchange(const char* direction) const;
    void settle_layout();

    std::string help_page_;
    QLabel* icon_;
    QWidget* body_;
    dialog_form form_;
    QDialogButtonBox* buttons_;
    QSpacerItem* title_strut_;  // keeps the window as wide as its title
    std::optional<std::string> log_name_;
    std::optional<int> result_;
    bool is_resizable_ = false;
};

}  // namespace quorin
