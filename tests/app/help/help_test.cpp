// The Help menu: identity texts, documentation in a browser or the help window, About and the tips.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "app/help/help_commands.h"
#include "app/identity/app_identity.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "images/io/picture_loading.h"
#include "settings/prefs.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/dialogs/help_window.h"

namespace mesaform {
namespace {

using testing::ElementsAre;

// Runs the Help commands by their ids, with an identity and the commands set up anew for each
// test. The dialog user holds the checks for the dialogs that a command will open, so they are
// given before the command runs, and it collects the messages shown meanwhile. The app folder, the
// preferences and the current identity are shared by the whole program, so tests change them
// before the command that reads them.
struct help : testing::Test {
    help() {
        set_app_identity(&identity);
        add_help_commands(quorin::commands());
    }
    ~help() override {
        // With no main window, the pages open in a window of their own, which would outlive the test.
        quorin::close_help(nullptr);
        // The program holds a pointer to the member below, so it is cleared before that member is
        // destroyed.
        set_app_identity(nullptr);
    }

    app_identity identity;
    test::scratch_folder folder;
    test::dialog_user user;
};

TEST_F(help, identity_files_give_the_texts_and_links) {
    quorin::set_app_folder(folder.path());
    folder.write("res/identity/strings.txt", "app_title_long\t100%s Land\r\ntrademark\tR\ncopyright\nCopyright\tno\n");
    EXPECT_THAT(app_identity().version_text(), testing::MatchesRegex(R"(100%s Land\(R\) [0-9]+\.[0-9.]+)"));
    // There is no links.txt yet: the first call throws, and the next one gives 0 instead of
    // failing again.
    EXPECT_THROW(identity.link_count(), quorin::exception);
    EXPECT_EQ(identity.link_count(), 0u);

    app_identity fresh;
    set_app_identity(&fresh);
    folder.write("res/identity/links.txt", "Maps\thttp://localhost/\n\n-\nBare\n");
    // The empty line is not counted but the separator is: Maps is 0, "-" is 1 and Bare is 2. Bare
    // gets a command although it has no address.
    EXPECT_THAT(add_web_link_commands(quorin::commands()), ElementsAre("help.link_0", "-", "help.link_2"));
    EXPECT_EQ(fresh.text(quorin::identity_text::app_title_long), "100%s Land");
    EXPECT_EQ(fresh.text(quorin::identity_text::copyright), "");
}

TEST_F(help, documentation_goes_to_the_chosen_browser) {
    // The script writes to a temporary file and renames it, so the wait below cannot find
    // browser.txt half written.
    const std::string script =
        folder.write("browser", "#!/bin/sh\necho \"$1|$2\" >\"$0.tmp\" && mv \"$0.tmp\" \"$0.txt\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    preferences().browser.use_browser = true;
    preferences().browser.program = script;
    preferences().browser.arguments = "--new-tab";
    test::run_command("help.documentation");
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(script + ".txt"); }, 20000));
    // The chosen arguments come first and the address second. The dot stands for the | between
    // them, which a regular expression would take as "or", and [^/] allows no fourth slash.
    EXPECT_THAT(folder.read("browser.txt"), testing::MatchesRegex("--new-tab.file:///[^/].*/docs/index.htm\n"));

    preferences().browser.program = folder.path("none");
    test::run_command("help.quick_start");
    // The scratch folder has no docs, so this time the page itself is missing. The folder changes
    // only now because the commands above need the real pages.
    quorin::set_app_folder(folder.path());
    test::run_command("help.documentation");
    EXPECT_THAT(user.texts(), ElementsAre(testing::StartsWith("Error occurred: unopenable URL:\n\nfile:///"),
                                          "Error occurred: documentation file missing"));
}

TEST_F(help, without_a_chosen_browser_the_pages_open_in_the_help_window) {
    const auto shown_page = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* browser = window->findChild<QTextBrowser*>();
            if (window->isVisible() && browser) return browser->source().path().toStdString();
        }
        // Without a visible help window the empty path fails the checks below.
        return std::string();
    };
    preferences().browser.use_browser = false;
    test::run_command("help.documentation");
    EXPECT_THAT(shown_page(), testing::EndsWith("/docs/index.htm"));
    test::run_command("help.quick_start");
    EXPECT_THAT(shown_page(), testing::EndsWith("/docs/intro/quickstart/index.htm"));
    // The second page has replaced the first in the same window.
    EXPECT_EQ(QApplication::topLevelWidgets().count(), 1);
    EXPECT_THAT(user.texts(), testing::IsEmpty());
}

TEST_F(help, the_about_box_and_the_tips_open_with_what_ships) {
    user.expect("About Mesaform", [](auto& dialog) { EXPECT_TRUE(dialog.shows("Heightfield modeler")); });
    user.expect("Tip of the Day", [](auto& dialog) { EXPECT_THAT(dialog.text("Tip"), testing::HasSubstr("F1")); });
    test::run_command("help.about");
    show_tip_at_startup();
    EXPECT_THAT(user.texts(), testing::IsEmpty());
}

// Also run where the screen scales by 2 (CMakeLists.txt), which shows the art of twice the size at the same size.
TEST_F(help, the_about_art_keeps_its_size_and_stays_sharp_on_a_screen_that_scales) {
    quorin::install_picture_loader();  // as the program does at start
    // Every scale above 1 takes the larger art: at 1.5 the pixmap still has a ratio of 2.
    const double ratio = qApp->devicePixelRatio() > 1 ? 2 : 1;
    user.expect("About Mesaform", [&](test::dialog_driver& dialog) {
        std::vector<QPixmap> art;
        for (const QLabel* label : dialog.window().findChildren<QLabel*>()) {
            // The width counts the pixmap's own pixels: an icon of 48 has 96 at a ratio of 2 and
            // stays out, while the art has 484 or 968.
            if (label->pixmap().width() > 100) art.push_back(label->pixmap());
        }
        ASSERT_EQ(art.size(), 1u);
        EXPECT_EQ(art[0].deviceIndependentSize(), QSizeF(484, 97));
        EXPECT_EQ(art[0].devicePixelRatio(), ratio);
    });
    test::run_command("help.about");
}

// The marks are drawn where the title leaves room for them, the registered mark at its top and the trademark two
// pixels lower. The file's first large icon stands in the corner.
TEST_F(help, the_about_title_draws_its_mark_after_the_name) {
    // Taken before the folder changes, as the copies below come from here. The test then replaces
    // texts in the copies only.
    const std::string shipped = quorin::app_folder().str();
    quorin::set_app_folder(folder.path());
    for (const char* part : {"res", "docs", "icons"})
        std::filesystem::copy(shipped + "/" + part, folder.path(part), std::filesystem::copy_options::recursive);
    folder.write("credits.txt", "Ann\n\nBo\nCy\n");
    // Each character of a pattern is one pixel column from the end of the name, with @ for ink.
    // For R, columns 2 to 5 of row 0 are inked; for T, columns 0 to 2, 4 and 8 of row 2.
    for (const auto& [mark, pattern_top, pattern] :
         {std::tuple{"R", 0, std::string_view("  @@@@  ")}, std::tuple{"T", 2, std::string_view("@@@ @   @")}}) {
        // Each round needs an identity that has not yet read its texts, since strings.txt is
        // written again just below.
        app_identity fresh;
        set_app_identity(&fresh);
        folder.write("res/identity/strings.txt", std::string("app_title_long\tLand\ntrademark\t") + mark + "\n");
        user.expect("About Land", [&](test::dialog_driver& dialog) {
            auto& title = static_cast<QWidget&>(dialog.control("Title"));
            const QImage picture = title.grab().toImage();
            const int left = QFontMetrics(title.font()).horizontalAdvance("Land");
            const QRgb ink = title.palette().color(QPalette::WindowText).rgb();
            for (int column = 0; column < static_cast<int>(pattern.size()); ++column) {
                EXPECT_EQ(picture.pixel(left + column, pattern_top) == ink, pattern[column] == '@')
                    << mark << " column " << column;
            }
            // Row 0 must be clear where T has ink in row 2, which shows that the mark really sits
            // lower.
            if (pattern_top > 0) {
                EXPECT_NE(picture.pixel(left, 0), ink) << mark;
            }
            // The empty line in credits.txt is dropped.
            EXPECT_TRUE(dialog.shows("Ann\nBo\nCy"));
            const auto icons = dialog.window().findChildren<QLabel*>();
            EXPECT_TRUE(std::ranges::any_of(
                icons, [](const QLabel* label) { return label->pixmap().deviceIndependentSize() == QSizeF(48, 48); }));
        });
        test::run_command("help.about");
        EXPECT_THAT(user.texts(), testing::IsEmpty());
    }
    // The last round's identity is gone, so the program gets the fixture's again.
    set_app_identity(&identity);
}

}  // namespace
}  // namespace mesaform
