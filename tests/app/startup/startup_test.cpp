// Start-up: the command line, the start-up log, the main window, a second process, a missing resource.
#include <gmock/gmock.h>

#include <QProcess>
#include <filesystem>

#include "app/frames/viewframe.h"
#include "foundation/files/folders.h"
#include "platform/desktop/registry.h"
#include "settings/user_elevs.h"
#include "support/running_app.h"

namespace mesaform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using startup = test::running_app;

// Runs a second app object inside the test's own process, so its messages reach the recorder that
// the test already has. ExitInstance follows whatever InitInstance returned, so a failed start
// goes through the exit path too.
app::start start_server() {
    app program(std::vector<std::string>{"/server"});
    const app::start outcome = program.InitInstance();
    program.ExitInstance();
    return outcome;
}

TEST(command_line, knows_its_flags_and_opens_only_what_follows_open) {
    const auto parse = [](std::vector<std::string> arguments) { return command_line_info(arguments); };
    // NoTip has neither dash nor slash, so it is no flag and the tip stays on.
    EXPECT_TRUE(parse({"-SERVER", "NoTip", "hills.ter", ""}).show_tip);
    EXPECT_THAT(parse({"hills.ter"}).files_to_open, testing::IsEmpty());
    EXPECT_FALSE(parse({"/notip"}).show_tip);
    EXPECT_TRUE(parse({"/notip"}).show_splash);
    // The two flags are not symmetric: notip leaves the splash on, while nologo takes the tip away
    // as well.
    EXPECT_FALSE(parse({"-nologo"}).show_tip);

    // The word right after -open is a file even when it looks like a flag, so /server is kept as a
    // path, and only the later -server sets the mode. That flag does not end the list of files:
    // /maps/../a.ter still belongs to it and is handed over in its shortened form, /a.ter.
    const command_line_info opening = parse({"-open", "/server", "-server", "/maps/../a.ter"});
    EXPECT_TRUE(opening.server_mode);
    EXPECT_THAT(opening.arguments_to_hand_over(), ElementsAre("-open", "/server", "/a.ter"));
}

TEST_F(startup, writes_its_log_and_shows_the_window) {
    EXPECT_TRUE(window().isVisible());
    const std::string log = quorin::read_whole_file(startup_log_path());
    EXPECT_THAT(log, testing::StartsWith("Mesaform starting at "));
    EXPECT_THAT(log, testing::EndsWith("\r\n\r\nApp startup okay, closing logfile.\r\n"));
    // As gdalinfo --format says of each.
    EXPECT_THAT(log, testing::ContainsRegex("\n    GTiff  +GeoTIFF  +tif  +create and copy\r\n"));
    // Two spaces and a plus match two or more spaces, so column widths may change. The line end
    // straight after "create" keeps "create and copy" from matching.
    EXPECT_THAT(log, testing::ContainsRegex("\n    BT  +VTP .bt .* +bt  +create\r\n"));
    EXPECT_THAT(log, testing::ContainsRegex("\n    AAIGrid  +Arc/Info ASCII Grid  +asc  +copy\r\n"));
    EXPECT_THAT(log, testing::ContainsRegex("\n    JDEM  +Japanese DEM .* +read-only\r\n"));
    EXPECT_THAT(log, HasSubstr("    Running in server mode; check unnecessary.\r\n"));
    EXPECT_THAT(log, HasSubstr("\r\nApp-level heightfield format drivers initialized:\r\n    "));
    EXPECT_THAT(log, testing::ContainsRegex(
                         "\n    Targa imagery +read/write  internal    --------- / v[0-9]{2} s[0-9]{4} \r\n"));
    // Every line feed needs a carriage return before it; one bare line feed anywhere after the
    // first character fails this.
    EXPECT_THAT(log, testing::Not(testing::ContainsRegex("[^\r]\n")));
}

TEST_F(startup, a_second_process_hands_over_its_files) {
    doc().save_as(folder.path("hills.ter"));
    QProcess second;
    second.setWorkingDirectory(QString::fromStdString(folder.path()));
    second.start(QApplication::applicationDirPath() + "/../bin/mesaform", {"-open", "hills.ter"});
    // qWaitFor keeps this process's event loop running, which blocking in waitForFinished would
    // not, so the window can open the file while the second process ends. Both conditions must
    // hold before the exit code and the frame are read.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window().active_frame() && second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(window().active_frame()->document()->path().str(), folder.path("hills.ter"));

    // The fixture's program is still running here, so a server start is refused with a message.
    EXPECT_EQ(start_server(), app::start::failed);
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: application already running"));
}

TEST(failed_startup, names_the_missing_resource_and_writes_no_preferences) {
    test::message_recorder boxes;
    const test::scratch_folder installation;
    installation.write("common_hf_res.txt", "");
    quorin::write_profile_text("Startup", "Dir", installation.path());
    EXPECT_EQ(start_server(), app::start::failed);
    // One missing file is reported three times, from the particular cause to the general one; the
    // log below gets only the last.
    EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: The resource file \"tips.txt\" is missing.",
                                           "Error occurred: application startup directory is invalid.",
                                           "Error occurred: filesystem problem"));
    EXPECT_EQ(quorin::read_whole_file(startup_log_path()), "*** ERROR: filesystem problem\r\n");
    // start_server has called ExitInstance by now, which after a good start writes the
    // preferences.
    EXPECT_FALSE(quorin::user_file("prefs.dat").exists());

    // The recorder accumulates, so without this the next check would also see the three earlier
    // messages.
    boxes.clear();
    quorin::write_profile_text("Startup", "Dir", "");
    EXPECT_EQ(start_server(), app::start::failed);
    EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: registry error"));
}

TEST_F(startup, swapped_elevations_are_written_at_exit) {
    test::dialog_driver panels(window(), user);
    EXPECT_EQ(panels.text("Primary elevation"), "10 px");
    EXPECT_EQ(panels.press("Swap").text("Secondary elevation"), "10 px");
    program.ExitInstance();

    // Overwrites the value in memory, so that the "0 px" expected below can only come from the
    // file. It was the secondary elevation before the swap.
    user_elevations().primary.text = "something else";
    quorin::logging_file log;
    log.open(folder.path("log"), "wb");
    load_prefs_file(log);
    EXPECT_EQ(user_elevations().primary.text, "0 px");
}

}  // namespace
}  // namespace mesaform
