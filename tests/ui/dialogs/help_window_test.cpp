// The program's own help window, for pages and for plain text files.
#include "ui/dialogs/help_window.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QTextBrowser>

#include "support/scratch_folder.h"

namespace {

// Finds the browser inside a visible top-level window, or gives nullptr if there is none. Hidden
// windows are passed over, since a closed one may still exist.
QTextBrowser* shown_browser() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* browser = window->findChild<QTextBrowser*>();
        if (window->isVisible() && browser) return browser;
    }
    return nullptr;
}

TEST(help_window, shows_a_log_as_the_lines_that_it_holds) {
    const test::scratch_folder folder;
    // The angle brackets and the ampersand would be lost or changed if the log were taken for
    // HTML. The byte FC alone is not valid UTF-8 and has to be read as Latin-1.
    folder.write("start.log", "Reading <prefs.dat>\r\n  done & ready\r\nZ\xfcrich\r\n");
    quorin::show_text_file(quorin::pathspec(folder.path("start.log")), nullptr);
    QTextBrowser* page = shown_browser();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->toPlainText().toStdString(), "Reading <prefs.dat>\n  done & ready\nZ\u00fcrich");
    EXPECT_EQ(page->window()->windowTitle().toStdString(), "Help: start.log");
    // The window stays open after show_text_file() returns, so the test closes it itself.
    quorin::close_help(nullptr);
}

}  // namespace
