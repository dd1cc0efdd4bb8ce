// The Alt keys of every edit dialog, each of which reaches one control.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <map>

#include "support/edits_fixture.h"

namespace {

using dialog_keys = test::edits_fixture;

// The controls of the dialog that is open, by the Alt key that each answers to.
std::multimap<QString, QString> alt_keys_of_open_dialog() {
    std::multimap<QString, QString> keys;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (!dialog || !dialog->isVisible()) continue;
        const auto add = [&](const QWidget& control, const QString& text) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (control.isVisibleTo(dialog) && !key.isEmpty()) keys.emplace(key.toString(), text);
        };
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->buddy()) add(*label, label->text());
        }
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) add(*button, button->text());
    }
    return keys;
}

// Two controls with one Alt key only take turns at the focus, and neither is pressed. (Combine and Regress To label
// none of their controls.)
TEST_F(dialog_keys, each_alt_key_reaches_one_control) {
    for (const char* id :
         {"filter.clip", "filter.elevate", "filter.gaussian_blur", "filter.interpolate", "filter.invert",
          "filter.motion_blur", "filter.radial_blur", "filter.replace", "filter.resize", "filter.rotate",
          "filter.slide", "filter.span", "filter.terrace", "filter.unsharp_mask", "filter.zoom_blur",
          "edit.elevation_limits", "edit.pad", "edit.resample"}) {
        user.expect("", [id](test::dialog_driver& dialog) {
            const std::multimap<QString, QString> keys = alt_keys_of_open_dialog();
            EXPECT_FALSE(keys.empty()) << id;
            for (auto each = keys.begin(); each != keys.end(); ++each) {
                EXPECT_EQ(keys.count(each->first), 1u) << id << ": " << each->second.toStdString();
            }
            dialog.cancel();
        });
        run(id);
    }
}

}  // namespace
