// The settings dialog base: a working copy that only OK puts back, and Save... and Load... of settings files.
#include <gmock/gmock.h>

#include <QApplication>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fake_host.h"
#include "sdk/core/settings_file.h"
#include "sdk/dialogs/settings_dialog.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

using namespace mesaform::sdk;

namespace {

// Runs a dialog with one number field against a scripted user and compares the caller's record
// before and after. The dialog edits a working copy of the record: take_values() moves the field
// into it and show_values() moves it back to the field. Each test queues its answers on `user`
// before it calls run(), because they must be waiting when the dialog opens. Settings files come
// from a scratch folder, and the fake host notes the requests for help.
struct raise_settings {
    int32_t amount;
};

class raise_dialog : public settings_dialog {
public:
    // The span views the caller's record in place, so the record must outlive the dialog for OK to
    // have somewhere to write.
    explicit raise_dialog(raise_settings& settings)
        : settings_dialog("Raise", "Raise", 1, 0, std::as_writable_bytes(std::span(&settings, 1))),
          amount_(new QLineEdit) {
        // The validator has the field as its parent and is deleted with it.
        amount_->setValidator(new QIntValidator(-1000, 1000, amount_));
        // The field was made without a parent; adding the row gives it one. The scripted user
        // finds it as "Amount", without the ampersand and the colon.
        form()->addRow("&Amount:", amount_);
    }

protected:
    // toInt() gives 0 for a text that is not a number, so an empty field is taken as 0.
    void take_values() override { working_copy<raise_settings>().amount = amount_->text().toInt(); }
    void show_values() override { amount_->setText(QString::number(working_copy<raise_settings>().amount)); }

private:
    QLineEdit* amount_;
};

// The result points into the argument, which must still exist when the bytes are used.
std::span<const std::byte> bytes_of(const raise_settings& settings) {
    return std::as_bytes(std::span(&settings, 1));
}

class settings_dialogs : public testing::Test {
protected:
    test::fake_host host{2, 2};
    test::scratch_folder folder;
    test::dialog_user user;
    raise_settings settings{2};
};

}  // namespace

TEST_F(settings_dialogs, only_ok_keeps_the_changes) {
    user.expect("Raise", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Amount"), "2");
        dialog.set("Amount", 7).cancel();
    });
    // Cancel makes run() return false, and the 7 typed in the dialog is dropped with the working
    // copy.
    EXPECT_FALSE(raise_dialog(settings).run());
    EXPECT_EQ(settings.amount, 2);

    user.expect("Raise", [](test::dialog_driver& dialog) { dialog.set("Amount", 7).ok(); });
    EXPECT_TRUE(raise_dialog(settings).run());
    EXPECT_EQ(settings.amount, 7);
}

TEST_F(settings_dialogs, keys_start_in_the_first_field_and_f1_asks_for_the_documentation_as_help_does) {
    user.expect("Raise", [&](test::dialog_driver& dialog) {
        // The dialog has a single line edit, so the first one found is the amount.
        auto* const amount = dialog.window().findChild<QLineEdit*>();
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(dialog.window().focusWidget(), amount);
        // A shortcut works in the active window.
        dialog.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog.window()));
        QTest::keyClick(amount, Qt::Key_F1);
        for (QPushButton* button : dialog.window().findChildren<QPushButton*>())
            if (button->text() == "&Help") button->click();
        // One entry comes from the F1 key and one from the button; both ask for the same topic.
        EXPECT_EQ(host.help_requests, (std::vector<int32_t>{MSF_HELP_DOCUMENTATION, MSF_HELP_DOCUMENTATION}));
        dialog.cancel();
    });
    EXPECT_FALSE(raise_dialog(settings).run());
}

TEST_F(settings_dialogs, save_and_load_go_through_settings_files) {
    const std::string saved = folder.path("raise.psf");
    user.expect("Raise", [](test::dialog_driver& dialog) {
        dialog.set("Amount", 11).press("Save");
        dialog.press("Help").cancel();
    });
    // Save asks for a file name while the dialog is still open, so this answer too must be queued
    // before run().
    user.expect_file(saved);
    EXPECT_FALSE(raise_dialog(settings).run());
    // Four letters, a zero byte, the name's length 5, the name, the numbers 1 and 0, the data size
    // 4 and the amount 11, low byte first: 4+1+1+5+1+1+4+4 = 21. The length is given because the
    // text holds zero bytes.
    EXPECT_EQ(folder.read("raise.psf"), std::string("MPSF\0\x05Raise\x01\x00\x04\x00\x00\x00\x0b\x00\x00\x00", 21));
    EXPECT_THAT(host.help_requests, testing::ElementsAre(MSF_HELP_DOCUMENTATION));
    // The file got 11 from the working copy, but the dialog was cancelled, so the record keeps 2.
    EXPECT_EQ(settings.amount, 2);

    user.expect("Raise", [](test::dialog_driver& dialog) {
        dialog.press("Load");
        EXPECT_EQ(dialog.text("Amount"), "11");
        dialog.ok();
    });
    user.expect_file(saved);
    EXPECT_TRUE(raise_dialog(settings).run());
    EXPECT_EQ(settings.amount, 11);
}

TEST_F(settings_dialogs, a_file_of_another_plugin_changes_nothing) {
    const raise_settings other{40};
    save_settings_file(folder.path("other.psf"), {"Lower", 1, 0}, bytes_of(other));
    save_settings_file(folder.path("whole.psf"), {"Raise", 1, 0}, bytes_of(other));
    // Of the 21 bytes 17 come before the data, so this file names the right plug-in but has only
    // two of the four data bytes.
    folder.write("cut.psf", folder.read("whole.psf").substr(0, 19));
    for (const char* name : {"other.psf", "cut.psf"}) {
        user.expect("Raise", [](test::dialog_driver& dialog) {
            dialog.set("Amount", 5).press("Load");
            // The 5 was typed before loading, so neither the 40 of the file nor an older amount
            // may replace it.
            EXPECT_EQ(dialog.text("Amount"), "5");
            dialog.ok();
        });
        user.expect_file(folder.path(name));
        // The error message is a second window with the same title, answered after the file
        // question.
        user.expect("Raise", [](test::dialog_driver& dialog) {
            EXPECT_TRUE(
                dialog.shows("An error occurred.\n\nThe file may have been for a different plug-in, or for a "
                             "different version of this plug-in."));
            dialog.ok();
        });
        EXPECT_TRUE(raise_dialog(settings).run());
        EXPECT_EQ(settings.amount, 5) << name;
    }
}

TEST(file_dialog_filter, takes_the_pairs_of_a_filter_text) {
    // The name already holds its pattern, so the pattern is not added again, and the closing bars
    // add no empty filter.
    EXPECT_EQ(file_dialog_filter("Mesaform plug-in settings (*.psf)|*.psf||").toStdString(),
              "Mesaform plug-in settings (*.psf)");
    // A name without its pattern gets it in brackets, with spaces for the semicolons; two
    // semicolons part the filters.
    EXPECT_EQ(file_dialog_filter("Grids|*.grd;*.asc|All files (*.*)|*.*||").toStdString(),
              "Grids (*.grd *.asc);;All files (*.*)");
}
