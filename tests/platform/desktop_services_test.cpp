// The registry, the single instance, the launcher and the tablet.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QPointingDevice>
#include <QProcess>
#include <QTabletEvent>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/errors/exceptions.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/registry.h"
#include "platform/desktop/single_instance.h"
#include "platform/input/tablet.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

// Runs the desktop services against files, sockets and child processes, and feeds the tablet code
// with made-up events. The registry tests compare what is written with what comes back. In the
// single instance tests one object holds the claim while temporary ones try the same name, throw,
// and leave a message that the first reads when the event loop runs. The launcher tests stand
// small shell scripts in for the browser and wait for the files these write. DISPLAY and PATH
// belong to the whole process, so a test that changes one puts it back.
TEST(registry, reads_a_hand_written_file_and_keeps_the_bytes_of_paths) {
    registry_key key;
    EXPECT_EQ(key.open("Startup"), registry_result::not_found);
    std::filesystem::create_directories(std::filesystem::path(registry_path()).parent_path());
    // The temporary stream closes the file at the end of the statement, so the next open finds the
    // whole text. The comma in the unquoted value must not split it.
    std::ofstream(registry_path()) << "[Startup]\nDir=/opt/hills, dales\n";
    EXPECT_EQ(key.open("Startup"), registry_result::success);
    EXPECT_EQ(key.open("Shutdown"), registry_result::not_found);
    // The failed open of Shutdown has left the key on Startup, so Dir is still found.
    EXPECT_EQ(key.query("Dir"), "/opt/hills, dales");

    // The paths hold quotes, a backslash, a semicolon, a byte that is not valid UTF-8, a leading
    // @, and nothing at all. Each must come back byte for byte.
    for (const char* path : {"/tmp/é, \"b\"\\c;.ter", "/tmp/\xe9.ter", "@x", ""}) {
        EXPECT_TRUE(write_profile_text("v1.0\\Recent File List", "File1", path));
        // A slash names the same section as the backslash it was written with.
        EXPECT_EQ(profile_text("v1.0/Recent File List", "File1"), path);
    }
    EXPECT_TRUE(write_profile_int("Tip", "FilePos", 120));
    // Another program reads the file here, so the value must already be on the disk, in plain
    // form.
    EXPECT_THAT(test::shell_output("cat " + registry_path()), testing::HasSubstr("[Tip]\nFilePos=120\n"));
    EXPECT_EQ(profile_int("Tip", "FilePos"), 120);
    EXPECT_TRUE(remove_profile_section("Tip"));
    EXPECT_EQ(profile_int("Tip", "FilePos", -1), -1);
    // The writes and the removal of Tip have left the section that was written by hand alone.
    EXPECT_TRUE(key.query("Dir"));
}

// The lock and the socket are named for the display, which the tests' own has no screen part in.
std::string runtime_stem(const std::string& name) {
    // Both variables must be set, since a string can't be made from a null pointer. With DISPLAY
    // at ":5", "demo" gives the runtime folder followed by "/demo-:5".
    return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + name + "-" + std::getenv("DISPLAY");
}

// Sets the display that the next claims read, and puts the test's own back afterwards.
struct display_name {
    // The old value is saved in the initializer, before the body overwrites it.
    explicit display_name(const char* name) : own_(qgetenv("DISPLAY")) { qputenv("DISPLAY", name); }
    ~display_name() { qputenv("DISPLAY", own_); }
    QByteArray own_;
};

TEST(single_instance_on_display, a_second_start_restores_the_first_and_hands_over_its_arguments) {
    const std::string stem = runtime_stem("demo");
    test::shell_output("touch " + stem + ".lock " + stem + ".socket");  // as a killed instance leaves them
    {
        single_instance first;
        first.claim("demo");
        // flock -n gives up at once if another holds the lock, so a status other than 0 proves
        // that the file is locked and doesn't merely exist.
        EXPECT_NE(test::run_shell("flock -n " + stem + ".lock true").status, 0);
        QWidget window;
        window.showMinimized();
        first.set_main_window(&window);
        std::vector<std::string> received;
        first.hand_arguments_to([&](const auto& arguments) { received = arguments; });

        // Both claims come from one process, so a lock that counts by process would let the second
        // through.
        EXPECT_THAT([] { single_instance().claim("demo"); },
                    test::throws_text<general_error>("application already running"));
        // The refused claim has already thrown. The first instance reads the message, and restores
        // its window, while this wait runs the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }));
        EXPECT_THROW(single_instance().claim("demo", {"a.ter", "b c.ter"}), general_error);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }));
        EXPECT_THAT(received, testing::ElementsAre("a.ter", "b c.ter"));
    }
    // The first instance has ended and given up its lock, so the same name can be claimed again.
    EXPECT_NO_THROW(single_instance().claim("demo"));
}

// On a real display, since only a window system with displays names them. One instance for each display, whatever its
// screen; a display's name stays one file name in the runtime folder.
TEST(single_instance_on_display, each_display_has_its_own_lock_in_the_runtime_folder) {
    const std::filesystem::path folder = std::getenv("XDG_RUNTIME_DIR");
    // The screen number after the colon goes, as ":7.1" becomes ":7", but the dots before it stay.
    // A slash, a space and a percent sign become %2F, %20 and %25; with the percent sign escaped
    // too, two different displays can't end up with one name.
    const struct {
        const char* display;
        const char* lock;
    } cases[] = {
        {":7.1", "shown-:7.lock"},
        {"../../x:7", "shown-..%2F..%2Fx:7.lock"},
        {"host/a b%:3.2", "shown-host%2Fa%20b%25:3.lock"},
    };
    for (const auto& [display, lock] : cases) {
        // Declared outside the inner block, so that it keeps its lock after DISPLAY has been put
        // back.
        single_instance first;
        {
            const display_name shown(display);
            first.claim("shown");
            EXPECT_TRUE(std::filesystem::exists(folder / lock)) << display;
            EXPECT_THROW(single_instance().claim("shown"), general_error) << display;
        }
        // The first instance still holds the lock of its own display while DISPLAY names another,
        // whose lock is free.
        const display_name other(":8");
        EXPECT_NO_THROW(single_instance().claim("shown")) << "another display, after " << display;
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path())) {
        if (entry.path().filename().string().find("shown") != std::string::npos) left.push_back(entry.path());
    }
    EXPECT_THAT(left, testing::IsEmpty()) << "nothing beside the runtime folder";
}

TEST(single_instance, a_hand_over_waits_until_the_modal_dialogs_have_closed) {
    single_instance first;
    first.claim("modal");
    QWidget window;
    first.set_main_window(&window);
    std::vector<std::vector<std::string>> received;
    first.hand_arguments_to([&](const auto& arguments) { received.push_back(arguments); });

    auto dialog = std::make_unique<QDialog>(&window);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    auto* inner = new QDialog(dialog.get());  // the outer one owns it
    inner->setWindowModality(Qt::ApplicationModal);
    inner->show();
    for (const char* file : {"a.ter", "b.ter"}) {
        // Minimized anew in each round, so that each claim has to raise the window by itself.
        window.showMinimized();
        EXPECT_THROW(single_instance().claim("modal", {file}), general_error);
        // The window is raised at once, whatever is open.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }));
    }
    EXPECT_THAT(received, testing::IsEmpty());
    inner->hide();
    // Gives a delivery that comes too early the time to show itself.
    QTest::qWait(50);
    EXPECT_THAT(received, testing::IsEmpty()) << "the outer dialog is still open";
    // Deleting the outer dialog deletes the inner one with it. A dialog that is destroyed counts
    // as closed, just like one that is hidden.
    dialog.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }));
    // The two starts arrive as two calls in their order, not joined into one list.
    EXPECT_THAT(received, testing::ElementsAre(testing::ElementsAre("a.ter"), testing::ElementsAre("b.ter")));
}

// A start that comes while the first is still starting up, before anything can open its files, is not lost: its
// arguments wait, in their order, for the receiver.
TEST(single_instance, a_hand_over_before_there_is_a_receiver_waits_for_it) {
    single_instance first;
    first.claim("early");
    for (const char* file : {"a.ter", "b.ter"}) EXPECT_THROW(single_instance().claim("early", {file}), general_error);
    QTest::qWait(200);  // the messages have come in and been read

    std::vector<std::vector<std::string>> received;
    first.hand_arguments_to([&](const auto& arguments) { received.push_back(arguments); });
    // No event loop has run since the receiver was set, so the waiting arguments were delivered
    // within hand_arguments_to itself.
    EXPECT_THAT(received, testing::ElementsAre(testing::ElementsAre("a.ter"), testing::ElementsAre("b.ter")));
    EXPECT_THROW(single_instance().claim("early", {"c.ter"}), general_error);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }));
    EXPECT_THAT(received.back(), testing::ElementsAre("c.ter"));
}

TEST(launcher, the_url_is_one_argument_that_no_shell_sees) {
    const test::scratch_folder folder;
    // The script brackets each argument it gets. It writes to a .part file and renames it when
    // done, so a test that sees the .out file sees all of it.
    const std::string script =
        folder.write("browser", "printf '[%s]' \"$@\" >\"$0.part\"; mv \"$0.part\" \"$0.out\"\n");
    // The option string is split at spaces, with quotes holding "two words" together, while the
    // address is added whole as the last argument. The script's path stands unquoted in it, so the
    // scratch folder's path must have no spaces.
    EXPECT_TRUE(open_with_program("sh", script + " -n \"two words\"", "file:///a b;$(id)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(script + ".out"); }));
    EXPECT_EQ(folder.read("browser.out"), "[-n][two words][file:///a b;$(id)]");
    EXPECT_FALSE(open_with_program(folder.path("missing"), "", "http://localhost/"));
    // The program exists, but an address that begins with a dash would reach it as an option, so
    // it is refused.
    EXPECT_FALSE(open_with_program("true", "", "--option"));
}

TEST(launcher, an_opener_that_finds_no_program_is_told_and_kept_quiet) {
    const test::scratch_folder folder;
    const std::string opener = folder.write("xdg-open", "#!/bin/sh\necho \"no method available for $1\" >&2\nexit 3\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    // The scratch folder comes first, so its xdg-open is found before any other. The old path
    // stays behind it for the commands that the script calls.
    qputenv("PATH", QByteArray::fromStdString(folder.path()) + ':' + path);
    bool told = false;
    testing::internal::CaptureStderr();
    // The result is true because the opener started. Its exit status of 3 comes later, and is told
    // through the callback.
    EXPECT_TRUE(open_with_desktop("https://localhost/maps", [&] { told = true; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return told; }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    qputenv("PATH", path);
}

// The application's children die with it, and a QProcess that dies running kills its program and says so on stderr.
TEST(launcher, an_opener_that_waits_for_its_program_does_not_go_with_the_application) {
    const test::scratch_folder folder;
    // The half second of sleep keeps the opener running while the test looks for a child process
    // of the application.
    const std::string opener = folder.write("xdg-open", "#!/bin/sh\ntouch \"$0.started\"\nsleep 0.5\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder.path()) + ':' + path);
    EXPECT_TRUE(open_with_desktop("https://localhost/maps"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(opener + ".started"); }));
    EXPECT_THAT(QCoreApplication::instance()->findChildren<QProcess*>(), testing::IsEmpty());
    QTest::qWait(1000);  // so that it ends within the test
    qputenv("PATH", path);
}

TEST(tablet, the_stylus_state_follows_its_events_until_it_leaves) {
    const QPointingDevice eraser("Pen", 1, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
                                 QInputDevice::Capability::Pressure, 1, 3);
    const auto send = [&](QObject* receiver, QEvent::Type type) {
        QTabletEvent event(type, &eraser, {}, {}, 0.5, 45, 45, 0, 0, 0, {}, Qt::NoButton, Qt::RightButton);
        // Accepted beforehand, so that a false result shows that the receiver ignored the event.
        // Qt then goes on to make a mouse event of it.
        event.accept();
        QApplication::sendEvent(receiver, &event);
        return event.isAccepted();
    };
    QWidget window;
    const tablet_context context(window);
    const stylus_state& stylus = context.stylus();

    EXPECT_FALSE(send(&window, QEvent::TabletMove));
    EXPECT_EQ(stylus.pressure, 0.5f);
    EXPECT_TRUE(stylus.cursor_flag && stylus.button_2 && tablet_context::in_proximity());
    // At 45 degrees both tangents are 1, which gives the direction (1, 1, -1), divided by its
    // length, the root of 3.
    EXPECT_LT((stylus.tilt - FVector{1, 1, -1} / std::sqrt(3.0f)).length(), 1e-6);

    // Qt sends the proximity events to the application and not to a window.
    send(qApp, QEvent::TabletLeaveProximity);
    // Without a stylus the pressure reads as full and the tilt as upright, but the button flag
    // stays set, as the event still carries the right button.
    EXPECT_EQ(stylus.pressure, 1);
    EXPECT_EQ(stylus.tilt, (FVector{0, 1, 0}));
    EXPECT_TRUE(!stylus.cursor_flag && stylus.button_2 && !tablet_context::in_proximity());
}

}  // namespace
}  // namespace quorin
