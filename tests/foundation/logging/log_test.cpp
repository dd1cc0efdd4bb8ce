// The command log and the start-up log.
#include <gmock/gmock.h>

#include "foundation/logging/command_log.h"
#include "foundation/logging/logging_file.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

// Checks the text that two kinds of log put into their files, byte for byte or by pattern. The
// files are opened in binary mode, so line endings come from the log code alone. Both logs are
// read back before being closed, which works only if written lines have already left the buffer.
TEST(command_log, changes_only_a_line_feed_that_ends_the_format) {
    const test::scratch_folder folder;
    CLogFile& log = command_log();
    log.write_message("closed, so ignored\n");
    log.open(folder.path("log"), "wb");
    log.write_message("\n");
    log.write_message("\nMenu cmd %s\n", "Open");
    log.write_message("done\r\n");
    // The format ends in "%s", so the line feed brought in by the argument stays as it is.
    log.write_message("%s", "argument\n");

    // It can be read while it is open.
    EXPECT_EQ(read_whole_file(folder.path("log")), "\r\n\nMenu cmd Open\r\ndone\r\nargument\n");
    log.close();
}

TEST(command_log, a_full_disk_stops_nothing) {
    CCmdLogFile commands;
    logging_file startup;
    // On Linux this device opens normally but fails writes for lack of space. Buffered data may
    // fail only on closing, so close() is covered too.
    commands.open("/dev/full", "wb");
    startup.open("/dev/full", "wb");
    EXPECT_NO_THROW(commands.write_message("x\n"); commands.close(); startup.write_error("x"); startup.close());
}

TEST(startup_log, is_replaced_by_each_start_and_flushed_by_each_line) {
    logging_file log;
    log.open(mesaform::startup_log_path(), "wb");
    log.printf("an earlier start\r\n");
    // Opening again without closing first must drop the earlier text; the pattern below has to
    // match the whole file.
    log.open(mesaform::startup_log_path(), "wb");
    mesaform::log_memory_statistics(log);
    // The percent sign must reach the file as plain text and not start a format directive.
    log.write_error("100%");

    EXPECT_THAT(read_whole_file(mesaform::startup_log_path()),
                testing::MatchesRegex("Memory statistics:\r\n"
                                      "       Percentage memory used: [0-9]{1,3}%\r\n"
                                      "        Total physical memory:  [ 0-9.,]{10} [MG]B\r\n"
                                      "    Available physical memory:  [ 0-9.,]{10} [MG]B\r\n"
                                      "                 VM file size:  [ 0-9.,]{10} [a-zA-Z]+\r\n"
                                      "                 Available VM:  [ 0-9.,]{10} [a-zA-Z]+\r\n"
                                      "\\*\\*\\* ERROR: 100%\r\n"));
}

}  // namespace
}  // namespace quorin
