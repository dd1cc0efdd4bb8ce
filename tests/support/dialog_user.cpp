/*
 * Plays the user for the modal dialogs that open during a test. A dialog_user filters the
 * application's events, and when a modal dialog shows, it takes the next expected dialog from its
 * queue and runs the steps stored with it. The steps work through a dialog_driver, which finds
 * controls by name and refuses to operate hidden or disabled ones. A refusal is an exception that
 * operate turns into a test failure, and a dialog still open after its steps is closed. Dialogs
 * must be expected before they open and in the order in which they open.
 */
#include "support/dialog_user.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "foundation/errors/exceptions.h"
#include "platform/input/input_gate.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/ui_text.h"

namespace test {
namespace {

using quorin::name_from_label;
using quorin::to_qt;

[[noreturn]] void give_up(std::string_view name, const char* problem) {
    throw std::runtime_error("the control \"" + std::string(name) + "\" " + problem);
}

// Tries the object name first, then the label of a button, then a label with a buddy, whose
// control it returns. The first match wins. Last, the name is split at each slash in turn: "A/B/C"
// is looked up as "B/C" within "A", then as "C" within "A/B".
QWidget* find_within(const QWidget& holder, const QString& name) {
    if (auto* named = holder.findChild<QWidget*>(name)) return named;
    for (auto* button : holder.findChildren<QAbstractButton*>()) {
        if (name_from_label(button->text()) == name) return button;
    }
    for (const auto* label : holder.findChildren<QLabel*>()) {
        if (label->buddy() && name_from_label(label->text()) == name) return label->buddy();
    }
    // A name may hold a "/" itself, so it is taken for a path only now.
    for (qsizetype slash = name.indexOf('/'); slash > 0; slash = name.indexOf('/', slash + 1)) {
        if (const QWidget* group = find_within(holder, name.left(slash))) {
            // When the group exists but lacks the rest, the loop goes on to the next slash.
            if (QWidget* inner = find_within(*group, name.mid(slash + 1))) return inner;
        }
    }
    return nullptr;
}

void turn_to_its_page(QWidget& control) {
    for (QWidget* widget = &control; widget->parentWidget(); widget = widget->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stack, so it is the grandparent of a page.
        // Climbing up to the window turns nested tabs as well.
        auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(widget) >= 0) tabs->setCurrentWidget(widget);
    }
}

void choose(QWidget& control, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        combo->setCurrentIndex(index);
        // Setting the index from code does not send this signal, but a user's choice does, and a
        // dialog may listen to it.
        emit combo->activated(index);
    } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
        list->setCurrentRow(index);
    } else {
        // The index counts the radio buttons in the order in which entries lists them. Callers
        // check it first, since at() does not allow an index out of range.
        control.findChildren<QRadioButton*>().at(index)->click();
    }
}

// The page must exist, and so must the mark after its '#', at which F1 opens it.
void check_help_page(const QDialog& dialog) {
    // Other dialogs, such as Qt's file dialog, have no help page to check.
    const auto* ours = dynamic_cast<const quorin::CRuggedDialog*>(&dialog);
    if (!ours) return;
    const std::string& page = ours->help_page();
    const quorin::pathspec file = quorin::help_file(page);
    if (file.kind() != quorin::path_kind::file) {
        ADD_FAILURE() << "the dialog \"" << dialog.windowTitle().toStdString()
                      << "\" lacks its help page resources/docs/" << page;
        return;
    }
    const auto hash = page.find('#');
    if (hash == page.npos) return;
    QFile text(to_qt(file.native()));
    const bool opened = text.open(QIODevice::ReadOnly);
    const QString mark = to_qt(page.substr(hash + 1));
    const QString html = QString::fromUtf8(text.readAll());
    // The closing quote is part of the search, so the mark "top" is not found in id="top2".
    if (!opened || !(html.contains("name=\"" + mark + '"') || html.contains("id=\"" + mark + '"'))) {
        ADD_FAILURE() << "the dialog \"" << dialog.windowTitle().toStdString() << "\" opens its help page at " << page
                      << ", which has no such mark";
    }
}

}  // namespace

QWidget& dialog_driver::control(std::string_view name) const {
    QWidget* found = find_within(window_, to_qt(name));
    if (!found) give_up(name, "does not exist");
    return *found;
}

// Asking for visibility comes first because it also turns to the tab page that holds the control.
// An unknown name already ends in an exception there.
QWidget& dialog_driver::reach(std::string_view name) const {
    if (!visible(name)) give_up(name, "is hidden");
    if (!enabled(name)) give_up(name, "is disabled");
    return control(name);
}

dialog_driver& dialog_driver::set(std::string_view name, std::string_view text) {
    QWidget& widget = reach(name);
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        // Inserting over the selection replaces the text the way typing does, so the field's
        // validator applies.
        edit->selectAll();
        edit->insert(to_qt(text));
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(&widget)) {
        box->selectAll();
        box->insertPlainText(to_qt(text));
    } else {
        // What is neither kind of text field must offer the text as one of its entries, letter for
        // letter.
        const auto all = entries(name);
        const auto entry = std::ranges::find(all, text);
        if (entry == all.end()) give_up(name, "has no such entry");
        choose(widget, static_cast<int>(entry - all.begin()));
    }
    return *this;
}

dialog_driver& dialog_driver::set(std::string_view name, double number) {
    QWidget& widget = reach(name);
    // Fifteen digits write 0.1 as "0.1" and a million without an exponent.
    if (qobject_cast<QLineEdit*>(&widget)) return set(name, QString::number(number, 'g', 15).toStdString());
    if (auto* slider = qobject_cast<QAbstractSlider*>(&widget)) {
        slider->setValue(static_cast<int>(number));
    } else {
        // Here the number is an index from 0, so three entries accept 0 to 2. A control without
        // entries refuses any number.
        if (number < 0 || number >= static_cast<double>(entries(name).size())) give_up(name, "has no such entry");
        choose(widget, static_cast<int>(number));
    }
    return *this;
}

dialog_driver& dialog_driver::set(std::string_view name, bool on) {
    // A control that is already in the wanted state is not pressed, and then it need not be
    // visible or enabled.
    return checked(name) == on ? *this : press(name);
}

dialog_driver& dialog_driver::press(std::string_view name) {
    // Going through reach matters, since click() on a disabled button would silently do nothing.
    auto* button = qobject_cast<QAbstractButton*>(&reach(name));
    if (!button) give_up(name, "is no button");
    button->click();
    return *this;
}

// Reads hidden and disabled controls too. A control that holds radio buttons answers with the
// label of the checked one, in the form that entries gives and set accepts.
std::string dialog_driver::text(std::string_view name) const {
    const QWidget* widget = &control(name);
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(widget)) return box->toPlainText().toStdString();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText().toStdString();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(widget)) return std::to_string(slider->value());
    if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
        return list->currentItem() ? list->currentItem()->text().toStdString() : "";
    }
    for (const auto* button : widget->findChildren<QRadioButton*>()) {
        if (button->isChecked()) return quorin::without_mnemonics(button->text()).toStdString();
    }
    // Covers line edits, labels and buttons. A widget without this property yields an empty text.
    return widget->property("text").toString().toStdString();
}

// The position of a text in the result is the index that choose expects. Controls of other kinds
// give an empty list.
std::vector<std::string> dialog_driver::entries(std::string_view name) const {
    const QWidget* widget = &control(name);
    std::vector<std::string> all;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i) all.push_back(combo->itemText(i).toStdString());
    } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
        for (int i = 0; i < list->count(); ++i) all.push_back(list->item(i)->text().toStdString());
    } else {
        for (const auto* button : widget->findChildren<QRadioButton*>()) {
            all.push_back(quorin::without_mnemonics(button->text()).toStdString());
        }
    }
    return all;
}

bool dialog_driver::checked(std::string_view name) const {
    const auto* button = qobject_cast<QAbstractButton*>(&control(name));
    if (!button || !button->isCheckable()) give_up(name, "cannot be checked");
    return button->isChecked();
}

bool dialog_driver::enabled(std::string_view name) const {
    return control(name).isEnabled();
}

bool dialog_driver::visible(std::string_view name) const {
    // The pages behind the front one are hidden, so without this turn their controls would count
    // as hidden. The question therefore changes which page is in front.
    turn_to_its_page(control(name));
    return control(name).isVisibleTo(&window_);
}

bool dialog_driver::has_focus(std::string_view name) const {
    const QWidget* focused = window_.focusWidget();
    // The focus may lie in a part of the control, such as one radio button of a group.
    return focused && (focused == &control(name) || control(name).isAncestorOf(focused));
}

bool dialog_driver::shows(std::string_view text) const {
    return std::ranges::any_of(window_.findChildren<QLabel*>(), [&](const QLabel* label) {
        // QLabel treats an ampersand as a mnemonic only when it has a buddy, so other labels are
        // compared as they are.
        const QString shown = label->buddy() ? quorin::without_mnemonics(label->text()) : label->text();
        return label->isVisibleTo(&window_) && shown == to_qt(text);
    });
}

void dialog_driver::press_ok() {
    // Looks at direct children only, so that a button box nested deeper is not taken for the
    // dialog's own.
    for (const auto* box : window_.findChildren<QDialogButtonBox*>(Qt::FindDirectChildrenOnly)) {
        for (QAbstractButton* button : box->buttons()) {
            // The role decides and not the label, so a button named Open or Save works as well.
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) return button->click();
        }
    }
    give_up("OK", "does not exist");
}

void dialog_driver::ok() {
    press_ok();
    // This failure does not throw, so the remaining steps still run. The recorded messages usually
    // tell why the dialog stayed open.
    EXPECT_FALSE(is_open()) << "OK left the dialog open; messages: " << testing::PrintToString(messages_.texts());
}

std::string dialog_driver::refusal() {
    const size_t before = messages_.messages().size();
    press_ok();
    if (!is_open()) give_up("OK", "was not refused");
    // The count from before the press tells a new message from an older one. An empty result means
    // that the dialog refused without a word.
    return messages_.messages().size() > before ? messages_.messages().back().text : "";
}

void dialog_driver::cancel() {
    window_.close();
}

bool dialog_driver::is_open() const {
    return window_.isVisible();
}

void dialog_driver::choose_file(std::string_view path) {
    // Whenever the box loses the focus, Qt cuts a path to its file name. So go to its folder first.
    const QDir folder = QFileInfo(QString::fromStdString(std::string(path))).dir();
    auto* chooser = qobject_cast<QFileDialog*>(&window_);
    // A relative path or a missing folder leaves the dialog's folder as it is.
    if (chooser && folder.isAbsolute() && folder.exists()) chooser->setDirectory(folder);
    QApplication::setActiveWindow(&window_);
    // This is the object name inside Qt's own file dialog, so the steps depend on that dialog and
    // not on the system's.
    control("fileNameEdit").setFocus();
    set("fileNameEdit", path).ok();
}

void dialog_driver::screenshot(const std::string& png_path) const {
    // Handling a layout request can post another one for the parent, so several rounds let nested
    // layouts settle before the picture is taken.
    for (int nesting = 0; nesting < 8; ++nesting) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(window_.grab().save(to_qt(png_path))) << png_path;
}

dialog_user::dialog_user() {
    qApp->installEventFilter(this);
}

dialog_user::~dialog_user() {
    // Whatever is still queued at the end belongs to dialogs that did not open.
    for (const auto& missed : expected_) ADD_FAILURE() << "the dialog \"" << missed.title << "\" did not open";
}

void dialog_user::expect(std::string title, script steps) {
    expected_.push_back({std::move(title), std::move(steps)});
}

void dialog_user::expect_ok(std::string title) {
    expect(std::move(title), [](dialog_driver& dialog) { dialog.ok(); });
}

void dialog_user::expect_cancel(std::string title) {
    expect(std::move(title), [](dialog_driver& dialog) { dialog.cancel(); });
}

void dialog_user::expect_file(std::string path) {
    // The empty title matches any dialog, so the caption of the file dialog does not matter.
    expect("", [path = std::move(path)](dialog_driver& dialog) { dialog.choose_file(path); });
}

bool dialog_user::eventFilter(QObject* watched, QEvent* event) {
    // Spontaneous show events come from the window system, for instance when a window is restored,
    // and must not start the steps again.
    auto* dialog = event->type() == QEvent::Show && !event->spontaneous() ? qobject_cast<QDialog*>(watched) : nullptr;
    // As a user's clicks would be, the steps are held back while long work has the input gate closed.
    if (dialog && dialog->isModal()) quorin::post_when_gate_open(dialog, [this, dialog] { operate(*dialog); });
    return false;
}

void dialog_user::operate(QDialog& dialog) {
    const std::string title = dialog.windowTitle().toStdString();
    dialog_driver driver(dialog, *this);
    check_help_page(dialog);
    if (qobject_cast<QFileDialog*>(&dialog)) {
        // Qt rewrites a name that is entered while its box lacks the focus.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // With this variable set, each operated dialog is saved before its steps run, expected or not.
    // Slashes in its title become dashes, so they do not act as folders.
    if (const QString folder = qEnvironmentVariable("MESAFORM_SCREENSHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        driver.screenshot((folder + '/' + dialog.windowTitle().replace('/', '-') + ".png").toStdString());
    }

    // Only the front of the queue is compared. A dialog that opens out of turn is a failure, and
    // the expectation stays queued.
    if (expected_.empty() || !(expected_.front().title.empty() || expected_.front().title == title)) {
        ADD_FAILURE() << "the dialog \"" << title << "\" was not expected";
    } else {
        // The steps are taken out of the queue before they run. They may open another dialog,
        // whose own call of this method must find the next expectation at the front.
        const script steps = std::move(expected_.front().steps);
        expected_.pop_front();
        // Exceptions end here because they must not pass through Qt's event loop. The library's
        // own exception type gets a handler of its own.
        try {
            steps(driver);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "in the dialog \"" << title << "\": " << error.what();
        } catch (const quorin::exception& error) {
            ADD_FAILURE() << "in the dialog \"" << title << "\": " << error.what();
        }
    }
    // A dialog left open would keep its caller waiting. The qualified call goes past any override
    // of done that might refuse to close.
    if (dialog.isVisible()) dialog.QDialog::done(QDialog::Rejected);
}

}  // namespace test
