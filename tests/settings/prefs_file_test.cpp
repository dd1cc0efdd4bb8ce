// The preferences file: first start, older and newer files, and foreign ones.
#include "settings/prefs_file.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/files/safe_save.h"
#include "settings/prefs.h"
#include "settings/user_elevs.h"
#include "support/message_recorder.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

namespace mesaform {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Puts older, newer, foreign and damaged files in the place of prefs.dat, runs start-up or a write
// on them, and compares the log, the file and the message boxes. start_up() loads the preferences
// into the global records, so tests change or clear those to see what came from the file. The item
// here is a key length of 6, the key, a data size of 4 and four zero bytes, which switches the
// warning off.
const std::string numlock_warning_off = "\x06NLwarn\x04\0\0\0\0\0\0\0"s;

struct prefs_file_test : testing::Test {
    // Returns what was logged.
    std::string start_up() {
        quorin::diskfile log(folder.path("log"), "wb");
        load_prefs_file(log);
        // Closed before it is read back, so that no logged text is still waiting in a buffer.
        log.close();
        return folder.read("log");
    }

    std::string contents() const { return quorin::read_whole_file(path); }

    test::scratch_folder folder;
    test::message_recorder boxes;
    quorin::pathspec path = quorin::user_file("prefs.dat");
};

TEST_F(prefs_file_test, the_first_start_makes_a_file_that_the_second_reads) {
    EXPECT_EQ(start_up(), "Preferences file not found.\r\nNew preferences file created using defaults.\r\n");
    EXPECT_THAT(contents(), StartsWith("mprf\x02"));
    EXPECT_EQ(start_up(),
              "Preferences read in.\r\n"
              "     Undo queue limit: 1 MB\r\n"
              "      Memory per edit: 256 K\r\n"
              "    Memory copy style: Default (rep movsd)\r\n");
    // One box for two starts: the second found the file that the first had made.
    EXPECT_THAT(boxes.texts(), ElementsAre(StartsWith("The Mesaform preferences file 'prefs.dat' was not found.\n")));
}

TEST_F(prefs_file_test, an_older_file_is_read_and_then_written_whole) {
    quorin::write_whole_file(path, "mprf\x01" + numlock_warning_off);
    start_up();
    user_elevations().secondary.text = "12 m";
    write_prefs_file();
    EXPECT_THAT(contents(), StartsWith("mprf\x02" + numlock_warning_off));
    // The literal is split because \0 followed by 12 would be read as the single octal escape
    // \012.
    EXPECT_THAT(contents(), testing::EndsWith("userheights_secondary2d\x04\0\0\0"s + "12 m"));

    // Cleared so that the text can only come back from the file.
    user_elevations() = {};
    start_up();
    EXPECT_EQ(user_elevations().secondary.text, "12 m");
    EXPECT_THAT(boxes.texts(), IsEmpty());
}

TEST_F(prefs_file_test, a_newer_file_is_neither_read_nor_written) {
    const std::string newer = "mprf\x03" + numlock_warning_off;
    quorin::write_whole_file(path, newer);
    EXPECT_EQ(start_up(), "Preferences file belongs to newer version of Mesaform.\r\n");
    // The file says 0 for this flag; the default still stands, so nothing was read from it.
    EXPECT_TRUE(preferences().warn_about_numlock);
    write_prefs_file();
    EXPECT_EQ(contents(), newer);
    // Start-up and the refused write together show a single box.
    ASSERT_THAT(boxes.texts(), ElementsAre(HasSubstr("was created by a newer version of Mesaform.")));
    EXPECT_EQ(boxes.messages()[0].kind, quorin::message_kind::warning);
}

TEST_F(prefs_file_test, a_foreign_file_stops_start_up_but_not_a_later_write) {
    quorin::write_whole_file(path, "other things");
    EXPECT_THAT([&] { start_up(); }, test::throws_text<quorin::bad_filetype>("unsupported file type"));
    EXPECT_EQ(contents(), "other things");

    // A foreign file, one that ends before its version byte and an empty one: a write replaces all
    // three, unlike a file of a newer version.
    for (const char* damaged : {"other things", "mprf", ""}) {
        quorin::write_whole_file(path, damaged);
        write_prefs_file();
        EXPECT_THAT(contents(), StartsWith("mprf\x02"));
    }
}

TEST_F(prefs_file_test, a_failed_write_is_reported_and_leaves_the_old_file) {
    write_prefs_file();
    const std::string old = contents();
    // A changed setting, so that a file written after all would differ from the old one.
    preferences().warn_about_numlock = false;

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit is lowered. The hard limit stays, because an ordinary process could not
    // raise it again.
    const rlimit nearly_full{100, usual.rlim_max};
    // By default this signal ends the process; when it is ignored, the write fails with the error
    // "File too large".
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &nearly_full);
    write_prefs_file();
    // Restored before the checks, since the limit holds for every file that the process writes.
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_THAT(boxes.texts(),
                ElementsAre("Error occurred: can't write to file \"" + path.str() + "\": File too large"));
    EXPECT_EQ(contents(), old);
}

}  // namespace
}  // namespace mesaform
