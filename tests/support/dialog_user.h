// Stands in for the user at every dialog and message box, for as long as it lives:
//
//     test::dialog_user user;
//     user.expect("Terrace", [&](test::dialog_driver& dialog) {
//         dialog.set("Steps", 300);
//         EXPECT_EQ(dialog.refusal(), "Please enter a whole number from 1 to 255.");
//         dialog.set("Steps", 8).ok();
//     });
//     test::run_command("filter.terrace", document);
//
// A dialog that nobody expects, an expected one that never opens, and one whose help page is missing fail the test.
// With MESAFORM_SCREENSHOTS set to a folder, every dialog is saved there as <title>.png.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/message_recorder.h"
#include "ui/commands/command_table.h"

class QDialog;
class QWidget;

namespace test {

// Works the controls of a dialog or a panel. A control goes by its label or its text, without "&", ":" and "...", or by
// what `named` called it; "Group/Name" looks within a group or a page. A name that is unknown, or a control that the
// user could not reach, fails the test.
class dialog_driver {
public:
    dialog_driver(QWidget& window, message_recorder& messages) : window_(window), messages_(messages) {}

    // Types a text, or chooses the entry or radio button with it.
    dialog_driver& set(std::string_view name, std::string_view text);
    dialog_driver& set(std::string_view name, const char* text) { return set(name, std::string_view(text)); }
    // Types a number, moves a slider, or chooses by position.
    dialog_driver& set(std::string_view name, double number);
    dialog_driver& set(std::string_view name, int number) { return set(name, static_cast<double>(number)); }
    dialog_driver& set(std::string_view name, bool checked);
    // A button, a check box or a radio button.
    dialog_driver& press(std::string_view name);

    // What a box or a label shows, or the chosen entry.
    std::string text(std::string_view name) const;
    std::vector<std::string> entries(std::string_view name) const;
    bool checked(std::string_view name) const;
    bool enabled(std::string_view name) const;
    bool visible(std::string_view name) const;
    bool has_focus(std::string_view name) const;
    // Whether any visible label has exactly this text.
    bool shows(std::string_view text) const;

    // Presses OK (Open, Save) and expects the dialog to close.
    void ok();
    // Presses OK and expects the dialog to stay. Returns the message that it showed, if any.
    std::string refusal();
    void cancel();
    bool is_open() const;

    // In a file or folder dialog: types the path and confirms.
    void choose_file(std::string_view path);

    void screenshot(const std::string& png_path) const;
    QWidget& window() const { return window_; }
    QWidget& control(std::string_view name) const;

private:
    QWidget& reach(std::string_view name) const;
    void press_ok();

    QWidget& window_;
    message_recorder& messages_;
};

class dialog_user : public message_recorder, private QObject {
public:
    using script = std::function<void(dialog_driver&)>;

    dialog_user();
    ~dialog_user() override;

    // Dialogs must open in the order of these calls, nested ones included. An empty title matches any. A dialog that is
    // still open after its script is cancelled.
    void expect(std::string title, script steps);
    void expect_ok(std::string title);
    void expect_cancel(std::string title);
    void expect_file(std::string path);
    // Takes back the last expectation, which no dialog has met.
    void withdraw_last() { expected_.pop_back(); }

private:
    struct expectation {
        std::string title;
        script steps;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void operate(QDialog& dialog);

    std::deque<expectation> expected_;
};

// Runs a command of the program's table as its menu item would, with these objects as the current targets.
inline quorin::command_result run_command(std::string_view id) {
    return quorin::commands().execute(id);
}

template <class Target, class... Others>
quorin::command_result run_command(std::string_view id, Target& target, Others&... others) {
    const quorin::target_scope current(quorin::commands().targets(), target);
    return run_command(id, others...);
}

}  // namespace test
