// Editing text files of the program and of the user.
#include <gmock/gmock.h>

#include <QTest>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/dialogs/text_editor_dialog.h"

namespace {

using namespace mesaform;
using namespace quorin;

// Tab goes on to OK, as in every dialog; Ctrl+Tab types a tab.
void type_a_first_line(test::dialog_driver& dialog) {
    // The cursor starts at the top of the text, so x, the tab and the new line end up in front of
    // what the file held.
    QWidget& text = dialog.control("Text");
    QTest::keyClick(&text, Qt::Key_X);
    QTest::keyClick(&text, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&text, Qt::Key_Return);
    QTest::keyClick(&text, Qt::Key_Tab);
    EXPECT_FALSE(text.hasFocus());
    dialog.ok();
}

TEST(edit_text_file, keeps_line_ends_and_encoding) {
    const test::scratch_folder folder;
    test::dialog_user user;
    // The same characters in UTF-8 and in Latin-1, with different line ends, and an empty file,
    // which gets a plain line feed. QTextDocument::toPlainText() turns a no-break space into an
    // ordinary one, so text read back that way would change the file.
    const struct {
        std::string bytes, line_end;
    } cases[] = {
        {"45°\u00a0N\nsecond\n", "\n"},
        {"45\xb0\xa0N\r\nsecond", "\r\n"},
        {"", "\n"},
    };
    for (const auto& [bytes, line_end] : cases) {
        user.expect("Sizes", type_a_first_line);
        EXPECT_TRUE(edit_text_file(folder.write("list.txt", bytes), "Sizes"));
        EXPECT_EQ(folder.read("list.txt"), "x\t" + line_end + bytes);
    }

    // A byte order mark and three kinds of line end in one text. An OK without an edit must give
    // back these very bytes, so line ends may not be made uniform.
    const std::string mixed = "\xef\xbb\xbfone\r\ntwo\nthree\r";
    user.expect_ok("Sizes");
    EXPECT_TRUE(edit_text_file(folder.write("list.txt", mixed), "Sizes"));
    // Cancel returns false and leaves the file alone, even though the text was replaced in the
    // dialog.
    user.expect("Sizes", [](test::dialog_driver& dialog) { dialog.set("Text", "gone").cancel(); });
    EXPECT_FALSE(edit_text_file(folder.path("list.txt"), "Sizes"));
    EXPECT_EQ(folder.read("list.txt"), mixed);

    EXPECT_THROW(edit_text_file(folder.path("absent.txt"), "Sizes"), file_not_found);
}

TEST(edit_app_text_file, saves_in_the_user_folder_and_continues_from_there) {
    const test::scratch_folder shipped;
    shipped.write("sizes_user.txt", "first\n");
    // The app folder is about to point here, and the help page of the dialog is looked up below
    // it. The test kit reports a failure for a dialog whose page is missing.
    shipped.write("docs/dialogs/text_editor.htm", "");
    set_app_folder(shipped.path());

    test::dialog_user user;
    // The first round opens the shipped text and saves it in the user's folder, the second opens
    // that copy. Two typed lines in front of first show that the second round did not begin with
    // the shipped file again.
    for (int i = 0; i < 2; ++i) {
        user.expect("Sizes", type_a_first_line);
        edit_app_text_file("sizes_user", "Sizes");
    }
    EXPECT_EQ(read_whole_file(user_file("sizes_user.txt")), "x\t\nx\t\nfirst\n");
    EXPECT_EQ(shipped.read("sizes_user.txt"), "first\n");
    // The app folder is a setting of the whole process, so it is reset before later tests run.
    set_app_folder({});
}

}  // namespace
