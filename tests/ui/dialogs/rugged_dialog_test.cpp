// The dialog base: errors in nested dialogs and events, F1 and Cancel.
#include "ui/dialogs/rugged_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QFontDatabase>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "foundation/errors/exceptions.h"
#include "support/dialog_user.h"
#include "ui/sample_dialog.h"

namespace {

using namespace quorin;
using test::dialog_driver;

// Throws out of an event handler. Qt does not support exceptions that travel through its event
// loop, so the error has to be caught on the way and handed over by other means.
class throwing_widget : public QWidget {
    void keyPressEvent(QKeyEvent*) override { throw general_error("from an event"); }
};

// Runs the dialog and turns the error that reaches the caller into its text, with "none" for an
// ordinary end. An exception of an unrelated type is not caught here and fails the test.
std::string error_from(CRuggedDialog& dialog) {
    try {
        dialog.DoModal();
    } catch (const general_error& error) {
        return error.what();
    }
    return "none";
}

TEST(rugged_dialog, an_error_in_a_nested_dialog_closes_both_and_reaches_the_caller) {
    test::dialog_user user;
    test::sample_dialog outer("Outer");
    // The inner dialog runs its own modal loop inside this button's callback, so its error has two
    // loops to leave before it reaches the caller of the outer dialog.
    outer.form().add_button("More...", [] {
        test::sample_dialog inner("Inner");
        inner.add_button("Break", [] { throw general_error("broken"); });
        inner.run();
    });
    // press() does not come back until the inner dialog has ended. By then the error has closed
    // the outer one too, so is_open() is false.
    user.expect("Outer", [](dialog_driver& d) { EXPECT_FALSE(d.press("More").is_open()); });
    user.expect("Inner", [](dialog_driver& d) { EXPECT_FALSE(d.press("Break").is_open()); });
    EXPECT_EQ(error_from(outer), "broken");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The caller receives the error, so no message box may have reported it as well.
    EXPECT_THAT(user.texts(), testing::IsEmpty());
}

TEST(rugged_dialog, an_error_in_an_event_goes_to_the_running_dialog_or_else_to_the_catch_ladder) {
    test::dialog_user user;
    test::sample_dialog dialog;
    auto* widget = new throwing_widget;
    dialog.form().add_widget("", widget);
    user.expect("Sample", [&](dialog_driver&) { QTest::keyPress(widget, Qt::Key_A); });
    EXPECT_EQ(error_from(dialog), "from an event");

    // The same key once more, now that DoModal() has returned. With no running dialog to pass the
    // error to, it is shown as a message.
    QTest::keyPress(widget, Qt::Key_A);
    EXPECT_THAT(user.texts(), testing::ElementsAre("Error occurred: from an event"));
}

TEST(rugged_dialog, never_shows_when_its_initialisation_ends_it_or_throws) {
    struct hasty_dialog : test::sample_dialog {
        // A throw may be one arm of a conditional expression; the whole then has the type of the
        // other arm, here that of EndDialog().
        void OnInitDialog() override { throws ? throw general_error("early") : EndDialog(7); }
        bool throws = false;
    };
    // Has no script queued, so a dialog that did appear would meet a user who does not expect it.
    const test::dialog_user nobody_expects_one;
    hasty_dialog dialog;
    // The code given to EndDialog() during initialisation comes back from DoModal() as if the
    // dialog had been shown and closed.
    EXPECT_EQ(dialog.DoModal(), 7);
    dialog.throws = true;
    EXPECT_EQ(error_from(dialog), "early");
}

TEST(rugged_dialog, f1_shows_its_page_and_cancel_throws_from_run) {
    test::dialog_user user;
    user.expect("Sample", [](dialog_driver& d) {
        QTest::keyClick(&d.window(), Qt::Key_F1);
        const auto* page = d.window().findChild<QTextBrowser*>();
        ASSERT_TRUE(page && page->isVisible());
        EXPECT_TRUE(page->toPlainText().startsWith("Folder Preferences"));
        d.press("Cancel");
    });
    // run() reports a Cancel by throwing dialog_cancelled, so code after it can rely on an OK.
    EXPECT_THROW(test::sample_dialog().run(), dialog_cancelled);
}

TEST(rugged_dialog, its_help_window_goes_back_and_forward_and_f1_there_explains_the_window) {
    test::dialog_user user;
    user.expect("Sample", [](dialog_driver& d) {
        QTest::keyClick(&d.window(), Qt::Key_F1);
        auto* help = d.window().findChild<QDialog*>("help window");
        ASSERT_TRUE(help);
        help->activateWindow();  // as the window manager does
        // Activation takes effect through the event loop, so the test waits for it before it sends
        // F1 to the help window.
        ASSERT_TRUE(QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }));
        auto* page = help->findChild<QTextBrowser*>();
        const auto title = [page] { return page->documentTitle().toStdString(); };
        const auto button = [help](const QString& text) {
            for (QPushButton* each : help->findChildren<QPushButton*>()) {
                if (each->text() == text) return each;
            }
            // Both returns of the lambda must have the same type for it to be deduced, hence the
            // cast of nullptr.
            return static_cast<QPushButton*>(nullptr);
        };
        QPushButton* back = button("&Back");
        QPushButton* forward = button("&Forward");
        ASSERT_TRUE(back && forward);
        // One page has been visited so far, so there is nothing to go back or forward to.
        EXPECT_FALSE(back->isEnabled() || forward->isEnabled());

        QTest::keyClick(help, Qt::Key_F1);
        EXPECT_EQ(title(), "The Help Window");
        // Resolved against the current page, so the contents are looked for one folder above it.
        page->setSource(page->source().resolved(QUrl("../index.htm")));  // as its link to the contents does
        EXPECT_EQ(title(), "Mesaform");
        // The history is now Folder Preferences, The Help Window, Mesaform. Two steps back reach
        // its start, where Back is greyed. One step forward gives The Help Window, and Forward
        // stays enabled because Mesaform still lies ahead.
        back->click();
        back->click();
        EXPECT_EQ(title(), "Folder Preferences");
        EXPECT_FALSE(back->isEnabled());
        forward->click();
        EXPECT_EQ(title(), "The Help Window");
        EXPECT_TRUE(forward->isEnabled());
        d.press("Cancel");
    });
    EXPECT_THROW(test::sample_dialog().run(), dialog_cancelled);
}

// The window manager draws the title in its own font, which may be larger than the application's.
TEST(rugged_dialog, leaves_room_for_its_title) {
    test::dialog_user user;
    const std::string title = "Mesaform Selection Mask Bitmap Output Options";
    const auto bold_width = [&](QFont font) {
        font.setBold(true);
        return QFontMetrics(font).horizontalAdvance(QString::fromStdString(title));
    };
    // The wider of two estimates, since the frame may use either the application's font or the
    // system's title font.
    const int title_width =
        std::max(bold_width(QApplication::font()), bold_width(QFontDatabase::systemFont(QFontDatabase::TitleFont)));
    const std::string too_long(400, 'W');
    int short_width = 0;
    user.expect("Sample", [&](dialog_driver& d) {
        // The width of the same dialog with a short title. The last check finds it narrower than
        // the long title, which shows that the title made the second dialog wider and not its
        // contents.
        short_width = d.window().width();
        d.ok();
    });
    user.expect(title, [&](dialog_driver& d) {
        EXPECT_GT(d.window().width(), title_width + 60);  // and the frame's buttons
        // The minimum is raised along with the width, so the user cannot shrink the dialog until
        // its title is cut off.
        EXPECT_EQ(d.window().minimumWidth(), d.window().width());
        d.ok();
    });
    user.expect(too_long, [&](dialog_driver& d) {
        // A title of 400 wide letters would need more than a screen, so here the screen sets the
        // limit. frameGeometry() counts the window's frame too.
        EXPECT_LE(d.window().frameGeometry().width(), d.window().screen()->availableGeometry().width());
        d.ok();
    });
    bool keep = false;
    for (const std::string& each : {std::string("Sample"), title, too_long}) {
        test::sample_dialog dialog(each);
        dialog.form().add_check("&Keep", keep);
        dialog.run();
    }
    EXPECT_LT(short_width, title_width);
}

TEST(rugged_dialog, the_test_kit_notices_a_missing_help_page) {
    test::dialog_user user;
    user.expect_ok("Lost");
    // The macro passes if its statement produces exactly one non-fatal failure whose text contains
    // nowhere.htm. The failure that the kit reports for the missing page thus counts as success
    // here.
    EXPECT_NONFATAL_FAILURE(CRuggedDialog("Lost", "nowhere.htm").run(), "nowhere.htm");
}

}  // namespace
