// The small dialogs: the tip of the day, command logging, file information.
#include <gmock/gmock.h>

#include <filesystem>

#include "foundation/files/pathspec.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/dialogs/command_logging_dialog.h"
#include "ui/dialogs/tip_of_the_day_dialog.h"
#include "ui/dialogs/user_file_info_dialog.h"
#include "ui/dialogs/window_properties_dialog.h"

namespace quorin {
namespace {

// The tips that one opening of the dialog shows, with Next Tip pressed between them.
std::string tips_shown(const test::scratch_folder& folder, int count) {
    std::string shown;
    test::dialog_user user;
    user.expect("Tip of the Day", [&](test::dialog_driver& dialog) {
        shown = dialog.text("Tip");
        // One opening shows the first tip unasked, so count tips need count - 1 presses.
        for (int i = 1; i < count; ++i) shown += '|' + dialog.press("Next Tip").text("Tip");
    });
    // A new dialog object for each call, so the place in the file has to be remembered outside the
    // dialog.
    tip_of_the_day_dialog(folder.path()).DoModal();
    return shown;
}

TEST(tip_of_the_day, goes_on_where_it_left_off_until_the_file_changes) {
    const test::scratch_folder folder;
    // Without a file the message takes the place of the tip.
    EXPECT_EQ(tips_shown(folder, 1), "Tips file does not exist in the prescribed directory");

    // Three lines count as tips: one, two and three. The note after the semicolon, the blank line
    // and the lines that begin with a space or a tab are skipped. Both kinds of line end occur,
    // and the last line has none.
    const std::string file = folder.write("tips.txt", "; note\r\none\r\n\r\n indented\n\ttabbed\ntwo\nthree");
    EXPECT_EQ(tips_shown(folder, 2), "one|two");
    // Goes on after two, and wraps round to the first tip after the last.
    EXPECT_EQ(tips_shown(folder, 2), "three|one");

    // The last tip shown was one, so two would be next. The later file time makes the dialog start
    // again at the top. It is set by hand, because a quick rewrite might leave the time unchanged.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_EQ(tips_shown(folder, 1), "one");

    folder.write("tips.txt", ";nothing but a note\n");
    // A file without tips gives an empty text both times, which leaves just the separator.
    EXPECT_EQ(tips_shown(folder, 2), "|");
}

TEST(tip_of_the_day, only_close_stores_the_check_box) {
    const test::scratch_folder folder;
    test::dialog_user user;
    user.expect("", [](auto& dialog) { dialog.set("Show tips when starting", false).cancel(); });
    tip_of_the_day_dialog(folder.path()).DoModal();
    // The setting is read through a static function and outlives the dialogs. It is still on after
    // the Cancel, and this check must come before the OK below switches it off.
    EXPECT_TRUE(tip_of_the_day_dialog::show_at_startup());

    user.expect("", [](auto& dialog) { dialog.set("Show tips when starting", false).ok(); });
    tip_of_the_day_dialog(folder.path()).DoModal();
    EXPECT_FALSE(tip_of_the_day_dialog::show_at_startup());
}

TEST(command_logging_dialog, remembers_only_a_confirmed_path) {
    bool monitor = false;
    test::dialog_user user;
    user.expect("Log Commands", [](auto& dialog) { dialog.set("Save log text to", "/logs/a.log").ok(); });
    user.expect("Log Commands", [](test::dialog_driver& dialog) {
        // The path confirmed in the first dialog is the starting text of the second. The Cancel
        // then drops b.log, so a.log is still the path at the end.
        EXPECT_EQ(dialog.text("Save log text to"), "/logs/a.log");
        dialog.set("Save log text to", "/logs/b.log").cancel();
    });
    EXPECT_TRUE(command_logging_dialog(monitor).confirmed());
    EXPECT_FALSE(command_logging_dialog(monitor).confirmed());
    EXPECT_EQ(command_logging_dialog::log_path(), "/logs/a.log");
}

TEST(small_dialogs, file_information_and_properties_open_with_their_texts) {
    user_file_info info;
    info.title = "Ridge";
    test::dialog_user user;
    user.expect("File Information for Untitled-1", [](auto& dialog) { dialog.set("Author", "Ann").ok(); });
    user_file_info_dialog(info, "Untitled-1").run();
    // The title was not touched and must survive the OK beside the new author.
    EXPECT_EQ(info.title + info.author, "RidgeAnn");

    user.expect("Properties for Active Window",
                [](auto& dialog) { EXPECT_EQ(dialog.text("Report"), "Size:\t4\nZoom:\t2"); });
    // The CR LF pairs of the report come out as plain line feeds in the text box.
    mesaform::window_properties_dialog("Size:\t4\r\nZoom:\t2").DoModal();
}

}  // namespace
}  // namespace quorin
