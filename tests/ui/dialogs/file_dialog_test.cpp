// The file dialog: names, extensions, replacing and favourites.
#include "ui/dialogs/file_dialog.h"

#include <gmock/gmock.h>

#include <QHeaderView>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

#include "foundation/archive/chunkfile.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/dialogs/folder_dialog.h"
#include "ui/dialogs/folder_prefs_dialog.h"
#include "ui/forms/path_fields.h"

namespace {

using namespace quorin;
using test::dialog_driver;

constexpr const char* name_box = "fileNameEdit";
constexpr const char* type_box = "fileTypeCombo";

// Fixture for the tests that run a dialog. A test hands choose() a script of user steps, and gets
// back the path as text, or "cancelled" when run() returns no path. The favorites are shared with
// the dialog by pointer, so a test can fill them before the call.
class file_dialog_test : public testing::Test {
protected:
    std::string choose(file_access access, test::dialog_user::script steps) {
        // The script has to be queued before run(), which does not return until the dialog has
        // closed.
        user.expect("", std::move(steps));
        // The filter lists a label and its pattern by turns, with bars between them. The tabs
        // before the second label do not belong to its name: a later test picks "Text files
        // (*.txt)" without them.
        const file_dialog_options options = {
            .access = access,
            .filter = "Log files (*.log)|*.log|\t\tText files (*.txt)|*.txt|All files (*.*)|*.*|Levels (*.dt?)|*.dt?||",
            .default_extension = "log",
            .favorites = &favorites};
        return nice_file_dialog(options, folder.path()).run().value_or("cancelled").str();
    }

    test::dialog_user user;
    test::scratch_folder folder;
    folder_prefs favorites;
};

TEST_F(file_dialog_test, a_name_to_save_is_completed_and_then_wants_a_second_ok) {
    // Both spellings end as terrain.log: the outer spaces and the final dot go, then the default
    // extension is added.
    for (const char* typed : {"terrain", " terrain. "}) {
        const auto steps = [&](dialog_driver& d) {
            // An empty refusal is an OK that leaves the dialog open without a message. Here it has
            // only completed the name, so that the user can see it before the second OK accepts
            // it.
            EXPECT_EQ(d.set(name_box, typed).refusal(), "");
            EXPECT_EQ(d.text(name_box), "terrain.log");
            d.ok();
        };
        EXPECT_EQ(choose(file_access::save, steps), folder.path("terrain.log"));
    }
    // A typed extension is kept, although the default one is log.
    EXPECT_EQ(choose(file_access::save, [](dialog_driver& d) { d.choose_file("terrain.txt"); }),
              folder.path("terrain.txt"));
}

TEST_F(file_dialog_test, the_extension_follows_the_type_unless_that_has_a_wildcard) {
    const auto steps = [](dialog_driver& d) {
        // The new type has one fixed extension, so .log gives way to .txt. The patterns *.dt? and
        // *.* name no definite extension, and .txt survives both.
        d.set(name_box, "terrain.log").set(type_box, "Text files (*.txt)");
        EXPECT_EQ(d.text(name_box), "terrain.txt");
        d.set(type_box, "Levels (*.dt?)").set(type_box, "All files (*.*)");
        EXPECT_EQ(d.text(name_box), "terrain.txt");
        // With All files chosen nothing is appended, and the result is plain without an extension.
        d.choose_file("plain");
    };
    EXPECT_EQ(choose(file_access::save, steps), folder.path("plain"));
}

TEST_F(file_dialog_test, opening_wants_the_file_and_saving_asks_before_replacing_it) {
    const std::string path = folder.write("inner/old.log", "x");
    const auto open = [](dialog_driver& d) {
        EXPECT_EQ(d.set(name_box, "old.log").refusal(), "old.log was not found.");
        // OK on the name of a folder goes into that folder. The next name, "old", is therefore
        // looked up in inner and completed to old.log.
        d.set(name_box, "inner").refusal();
        d.choose_file("old");
    };
    EXPECT_EQ(choose(file_access::open, open), path);

    // The answers are used up in the order in which they are queued: the first question gets no,
    // the second yes.
    user.will_answer(answer::no);
    user.will_answer(answer::yes);
    const auto save = [&](dialog_driver& d) {
        d.set(name_box, folder.path("inner/old")).control(type_box).setFocus();
        // Three OKs follow one another. The first completes old to old.log and asks nothing, the
        // second asks about replacing and is told no, which keeps the dialog open, and the third
        // asks again and is told yes.
        EXPECT_EQ(d.refusal(), "");
        EXPECT_THAT(d.refusal(), testing::HasSubstr("already exists"));
        d.ok();
    };
    EXPECT_EQ(choose(file_access::save, save), path);
}

TEST_F(file_dialog_test, a_name_too_long_for_the_file_system_is_refused_with_a_word) {
    // 256 bytes, one more than the file system takes; Qt greys the button out for it.
    const std::string name = std::string(252, 'n') + ".log";
    for (const file_access access : {file_access::save, file_access::open}) {
        const auto steps = [&](dialog_driver& d) {
            EXPECT_EQ(d.set(name_box, name).refusal(), "Please specify a valid pathspec.");
            d.choose_file("short.log");
        };
        // Opening needs a file that exists. Saving must not find one, or it would ask about
        // replacing it, so the file is made for the open round, which comes last.
        if (access == file_access::open) folder.write("short.log", "");
        EXPECT_EQ(choose(access, steps), folder.path("short.log"));
    }
}

TEST_F(file_dialog_test, a_favorite_changes_the_folder_and_keeps_the_name) {
    // Written so that the folder maps exists; the folder gone is deliberately never made.
    folder.write("maps/a.log", "");
    favorites.folders = {{{"Maps", folder.path("maps")}, {"Gone", folder.path("gone")}, {"", folder.path()}}};
    const auto steps = [](dialog_driver& d) {
        // Set ones show their names; a free one is disabled, with its own name, and its tip says how to set it.
        const struct {
            const char* button;
            bool enabled;
            const char* caption;
        } expected[] = {{"Favorite 1", true, "Maps"}, {"Favorite 3", false, ""}, {"Favorite 9", false, ""}};
        for (const auto& row : expected) {
            EXPECT_EQ(d.enabled(row.button), row.enabled) << row.button;
            EXPECT_EQ(d.text(row.button), row.caption) << row.button;
        }
        EXPECT_EQ(d.control("Favorite 9").toolTip(), "Name this folder in File > Preferences > Folders");
        // Maps changes the folder and leaves new.log in the name box. Gone brings the error
        // message and leaves the folder at maps, hence maps/new.log. One OK is enough, because the
        // name already has its extension.
        d.set(name_box, "new.log").press("Maps").press("Gone").ok();
    };
    EXPECT_EQ(choose(file_access::save, steps), folder.path("maps/new.log"));
    EXPECT_THAT(user.texts(), testing::ElementsAre("Error occurred: the specified folder does not exist."));
}

TEST_F(file_dialog_test, folder_preferences_browse_from_the_typed_folder) {
    // Longer than 35 characters, so that the folder dialog has to shorten it on display.
    const std::string start = folder.path("a folder whose path is far too long to show");
    folder.write(start + "/maps/a", "");
    // Browse 2 opens the second dialog from within this script, and press() comes back when that
    // one has closed. Only then can the focus be checked.
    user.expect("Folder Preferences", [&](dialog_driver& d) {
        d.set("Name 2", " Maps ").set("Location 2", start).press("Browse 2");
        EXPECT_TRUE(d.has_focus("Location 2"));
        d.ok();
    });
    user.expect("Current Selection", [&](dialog_driver& d) {
        // The first 35 characters and three dots are for display; the path that comes back is
        // still the whole one.
        EXPECT_EQ(d.text("Selection"), start.substr(0, 35) + "...");
        d.choose_file("maps");
    });
    folder_prefs_dialog(favorites).run();
    // The fields are numbered from 1 and the array from 0, so Name 2 and Location 2 end up in
    // folders[1]. The spaces typed around Maps are gone.
    EXPECT_EQ(favorites.folders[1], (favorite_folder{"Maps", start + "/maps"}));
}

TEST_F(file_dialog_test, f1_and_help_show_the_page_of_each_chooser) {
    // Gives the title of the visible help page below the dialog's window, or an empty text when no
    // page is showing. Help windows are found as children of the dialog that opened them.
    const auto page_of = [](dialog_driver& d) {
        const auto* page = d.window().findChild<QTextBrowser*>();
        return page && page->isVisible() ? page->documentTitle().toStdString() : "";
    };
    const auto steps = [&](dialog_driver& d) {
        QTest::keyClick(&d.window(), Qt::Key_F1);
        EXPECT_EQ(page_of(d), "Opening and Saving Files");
        d.press("Cancel");
    };
    EXPECT_EQ(choose(file_access::open, steps), "cancelled");

    user.expect("Current Selection", [&](dialog_driver& d) {
        d.press("Help");
        EXPECT_EQ(page_of(d), "Choosing a Folder");
        d.press("Cancel");
    });
    EXPECT_FALSE(folder_dialog(folder.path()).run());
}

TEST_F(file_dialog_test, the_list_shows_whole_sizes_types_and_dates) {
    folder.write("a terrain with a long name of its own.log", std::string(123456, 'x'));
    choose(file_access::open, [](dialog_driver& d) {
        auto* details = d.window().findChild<QTreeView*>("treeView");
        ASSERT_TRUE(details);
        // The file model fills in the background, so the row is looked up afresh on each call
        // instead of keeping an index that may go stale. The wait below ends when column 3, the
        // date, has a text.
        const auto file = [details] { return details->model()->index(0, 0, details->rootIndex()); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return !file().siblingAtColumn(3).data().toString().isEmpty(); }));
        // Starts at 1, because column 0 holds the long name, which need not fit.
        for (int column = 1; column < details->header()->count(); ++column) {
            const QString text = file().siblingAtColumn(column).data().toString();
            EXPECT_GT(details->columnWidth(column), details->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
        }
        d.cancel();
    });
}

TEST_F(file_dialog_test, favorites_survive_in_a_file) {
    // Index 8 is the ninth favorite. The index goes into the chunk names as it is, which gives
    // p_fldr8 and p_fldrn8.
    favorites.folders[8] = {"Maps", "/data/maps"};
    chunkfile out(folder.path("prefs"), "wb");
    out.write_header("test", 1);
    favorites.store(out, "p_");
    // Closed before the file is read back, so that buffered output has reached the disk.
    out.close();
    EXPECT_THAT(folder.read("prefs"), testing::AllOf(testing::HasSubstr("p_fldr8"), testing::HasSubstr("p_fldrn8")));

    chunkfile in(folder.path("prefs"), "rb");
    in.read_header("test");
    folder_prefs loaded;
    // The prefix has to be the one given to store(), since it is part of the chunk names.
    loaded.load(in, "p_");
    EXPECT_EQ(loaded, favorites);
}

TEST(io_ref_control, gives_up_the_end_of_the_folder_and_never_the_name) {
    io_ref_control label;
    // The width comes from the wanted text in the label's own font, with 5 pixels to spare, so
    // that the expected cut does not depend on a fixed pixel size.
    label.resize(label.fontMetrics().horizontalAdvance("/home/s.../map.ter") + 5, 20);
    const std::string long_name(300, 'n');
    // Pairs of a path and what the label shows. The folder loses characters from its end until the
    // text fits; once it has none left, the name stays whole even if it is far wider than the
    // label.
    const std::pair<std::string, std::string> cases[] = {
        {"/a/map.ter", "/a/map.ter"},
        {"/home/someone/terrains/map.ter", "/home/s.../map.ter"},
        {long_name, long_name},
        {"/folder/" + long_name, ".../" + long_name},
    };
    for (const auto& [path, shown] : cases) {
        label.show_abbreviated_pathspec(path);
        EXPECT_EQ(label.text().toStdString(), shown);
    }
}

}  // namespace
