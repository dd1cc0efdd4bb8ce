// The program as a user starts it with a document: the first keys on the real X server reach its commands at once,
// with no click into a pane beforehand.
#include <gmock/gmock.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "support/run_shell.h"
#include "support/running_app.h"

namespace mesaform {
namespace {

struct first_keys_on_display : test::running_app {
    // The program in a process of its own, as the user starts it, with folders of its own; `greeted` leaves out the
    // preferences, so that it greets the user first.
    void start(bool greeted, bool with_document = true) { start(started, greeted, with_document); }
    void start(QProcess& process, bool greeted, bool with_document) {
        const std::string home = (greeted ? fresh : folder).path();
        std::filesystem::create_directories(runtime.path("run"));
        std::filesystem::permissions(runtime.path("run"), std::filesystem::perms::owner_all);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (greeted) {
            environment.insert("XDG_DATA_HOME", QString::fromStdString(fresh.path("data")));
            environment.insert("XDG_CONFIG_HOME", QString::fromStdString(fresh.path("config")));
        }
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path("run")));
        if (!display.empty()) environment.insert("DISPLAY", QString::fromStdString(display));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(home));
        const QStringList arguments{"-server", "-open", QString::fromStdString(document_path)};
        process.start(QApplication::applicationDirPath() + "/../bin/mesaform",
                      with_document ? arguments : QStringList());
        ASSERT_TRUE(process.waitForStarted());
    }

    // The title of the window that has the keyboard, once it contains `part`; empty when it does not within the time.
    static std::string active_title_with(const std::string& part, int seconds = 20) {
        for (int tries = 0; tries < seconds * 10; ++tries) {
            const std::string title = test::run_shell("xdotool getactivewindow getwindowname").output;
            if (title.find(part) != std::string::npos) return title;
            QTest::qSleep(100);
        }
        return {};
    }

    static std::string without_newline(std::string text) {
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    static std::string active_window() {
        return without_newline(test::run_shell("xdotool getactivewindow 2>/dev/null").output);
    }

    // Once the window with the keyboard is a greeting, a message box of the program, its id; empty once it is the
    // window whose title holds `part` instead, or after 20 s. A window that closes while it is looked at makes xdotool
    // report an X error, which is no window.
    static std::string greeting_unless(const std::string& part) {
        for (int tries = 0; tries < 200; ++tries) {
            const std::string window = active_window();
            const std::string title =
                window.empty()
                    ? std::string()
                    : without_newline(test::run_shell("xdotool getwindowname " + window + " 2>/dev/null").output);
            if (title.find(part) != std::string::npos) return {};
            if (title == "Mesaform" &&
                test::run_shell("xprop -id " + window + " _NET_WM_WINDOW_TYPE 2>/dev/null").output.find("_DIALOG") !=
                    std::string::npos)
                return window;
            QTest::qSleep(100);
        }
        return {};
    }

    // Whether `window` gives up the keyboard within 5 s.
    static bool loses_keyboard(const std::string& window) {
        for (int tries = 0; tries < 50; ++tries) {
            if (active_window() != window) return true;
            QTest::qSleep(100);
        }
        return false;
    }

    void TearDown() override {
        for (QProcess* process : {&started, &second}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished();
        }
    }

    std::string document_path;
    std::string display;  // the test's own when empty
    test::scratch_folder fresh;
    test::scratch_folder runtime;
    QProcess started;
    QProcess second;  // a start of the same user beside the first
};

TEST_F(first_keys_on_display, reach_the_commands_before_any_click) {
    for (const char* name : {"hills.ter", "greeted.ter"}) new_document().save_as(folder.path(name));
    program.ExitInstance();  // keeps the user's one instance free, and this process's window off the screen

    for (const bool greeted : {false, true}) {
        SCOPED_TRACE(greeted ? "after the greeting of a first start" : "with preferences");
        document_path = folder.path(greeted ? "greeted.ter" : "hills.ter");
        const std::string name = std::filesystem::path(document_path).filename().string();
        start(greeted);
        if (greeted) {
            // The main window may have the keyboard for a moment before the greeting comes up over it, as under load.
            // A user presses Return on seeing a greeting with the keyboard, and that Return closes it.
            ASSERT_THAT(active_title_with("Mesaform"), testing::Not(testing::HasSubstr(name)));
            for (int greetings = 0; greetings < 4; ++greetings) {
                const std::string greeting = greeting_unless(name + " @");
                if (greeting.empty()) break;
                test::shell_output("xdotool key Return");
                ASSERT_TRUE(loses_keyboard(greeting)) << "the greeting did not take its Return";
            }
        }
        ASSERT_THAT(active_title_with(name + " @"), testing::HasSubstr(name));
        QTest::qSleep(2000);  // the user looks before pressing a key, and the program has come to rest

        test::shell_output("xdotool key F3");  // Smooth, which changes the document
        EXPECT_THAT(active_title_with(name + " *"), testing::HasSubstr(name + " *"));
        test::shell_output("xdotool key ctrl+s");
        EXPECT_THAT(active_title_with(name + " @"), testing::HasSubstr(name + " @"));
        test::shell_output("xdotool key alt+f");
        QTest::qSleep(500);
        test::shell_output("xdotool key x");  // Exit
        EXPECT_TRUE(started.waitForFinished(30000));
        EXPECT_EQ(started.exitCode(), 0);
        TearDown();
    }
}

// The tip that a first start shows after its greetings has the keyboard, so Escape closes it and the main window
// takes the keys again.
TEST_F(first_keys_on_display, the_first_tip_of_the_day_takes_the_keys) {
    program.ExitInstance();
    start(true, false);
    // The greetings are message boxes, which Return closes; how many there are depends on the keyboard's state.
    // Return goes only to a greeting that has the keyboard, and the next only once it has gone: pressed while the main
    // window waits for the tip, it could reach the tip as it opens and close it.
    const std::string find_tip = "xdotool search --name '^Tip of the Day$' 2>/dev/null";
    for (int greetings = 0; greetings < 4; ++greetings) {
        const std::string greeting = greeting_unless("Tip of the Day");
        if (greeting.empty()) break;
        test::shell_output("xdotool key Return");
        ASSERT_TRUE(loses_keyboard(greeting)) << "the greeting did not take its Return";
    }
    ASSERT_FALSE(active_title_with("Tip of the Day", 2).empty()) << "the tip has the keyboard";
    test::shell_output("xdotool key Escape");
    for (int tries = 0; tries < 50 && !test::run_shell(find_tip).output.empty(); ++tries) QTest::qSleep(100);
    EXPECT_THAT(test::run_shell(find_tip).output, testing::IsEmpty());
    EXPECT_FALSE(active_title_with("Mesaform").empty()) << "the main window has the keys again";
    test::shell_output("xdotool key alt+f");
    QTest::qSleep(500);
    test::shell_output("xdotool key x");
    EXPECT_TRUE(started.waitForFinished(30000));
}

// A second start on the same display while the first still greets the user, before its window exists, hands its file
// over and ends; the file opens once the first is up.
TEST_F(first_keys_on_display, a_file_handed_over_during_the_greeting_opens_after_it) {
    for (const char* name : {"hills.ter", "late.ter"}) new_document().save_as(folder.path(name));
    program.ExitInstance();
    document_path = folder.path("hills.ter");
    start(true);
    const std::string greeting = greeting_unless("hills.ter @");
    ASSERT_FALSE(greeting.empty()) << "the first start greets the user";

    document_path = folder.path("late.ter");
    start(second, false, true);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(active_window(), greeting) << "the greeting still waits";

    for (int greetings = 0; greetings < 4; ++greetings) {
        const std::string shown = greeting_unless("late.ter @");
        if (shown.empty()) break;
        test::shell_output("xdotool key Return");
        ASSERT_TRUE(loses_keyboard(shown)) << "the greeting did not take its Return";
    }
    EXPECT_THAT(active_title_with("late.ter @"), testing::HasSubstr("late.ter"));
    test::shell_output("xdotool key alt+f");
    QTest::qSleep(500);
    test::shell_output("xdotool key x");
    EXPECT_TRUE(started.waitForFinished(30000));
}

// An X server of its own without a window manager, as some users run the program: there nobody gives a window the
// keyboard when a dialog, a message box or the help window over it closes, unless the program does.
struct bare_display {
    bare_display() {
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (server.waitForReadyRead(20000)) name = ":" + server.readAllStandardOutput().trimmed().toStdString();
    }
    ~bare_display() {
        server.kill();
        server.waitForFinished();
    }

    // The title of the window that has the keyboard, once it is `title`; what it is otherwise, after 10 s.
    std::string focus_once(const std::string& title) const {
        std::string now;
        for (int tries = 0; tries < 100 && now != title; ++tries) {
            QTest::qSleep(100);
            now = focused();
        }
        return now;
    }
    // The title of the window that has the keyboard, once it holds `part`; empty when it does not within 20 s.
    std::string focus_with(const std::string& part) const {
        for (int tries = 0; tries < 200; ++tries) {
            if (const std::string now = focused(); now.find(part) != std::string::npos) return now;
            QTest::qSleep(100);
        }
        return {};
    }
    std::string focused() const {
        std::string now =
            test::run_shell("DISPLAY=" + name + " xdotool getwindowfocus getwindowname 2>/dev/null").output;
        if (!now.empty() && now.back() == '\n') now.pop_back();
        return now;
    }
    void key(const std::string& keys) const { test::shell_output("DISPLAY=" + name + " xdotool key " + keys); }

    QProcess server;
    std::string name;
};

TEST_F(first_keys_on_display, come_back_after_the_first_tip_and_a_message_without_a_window_manager) {
    program.ExitInstance();
    const bare_display bare;
    ASSERT_FALSE(bare.name.empty());
    display = bare.name;
    start(true, false);
    // The greetings are message boxes, which Return closes, and then the tip comes.
    for (int tries = 0; tries < 30 && bare.focused() != "Tip of the Day"; ++tries) {
        if (bare.focus_once("Tip of the Day") != "Tip of the Day") bare.key("Return");
    }
    ASSERT_EQ(bare.focused(), "Tip of the Day");
    bare.key("Escape");
    EXPECT_EQ(bare.focus_once("Mesaform"), "Mesaform") << "the main window has the keys again";
    bare.key("ctrl+n");
    ASSERT_EQ(bare.focus_once("Create New Mesaform Document"), "Create New Mesaform Document");
    bare.key("Return");
    ASSERT_THAT(bare.focus_once("Mesaform - [Untitled-1 @ 100%]"), testing::HasSubstr("Untitled-1"));

    // Gaussian Blur answers a flat heightfield with a message box, which the main window must outlive with the keys.
    bare.key("alt+i b g");
    QTest::qSleep(1000);
    bare.key("Return");
    EXPECT_THAT(bare.focus_once("Mesaform - [Untitled-1 @ 100%]"), testing::HasSubstr("Untitled-1"));

    // So must it outlive the help window, which is no modal dialog.
    bare.key("F1");
    ASSERT_THAT(bare.focus_once("Help: Mesaform"), testing::StartsWith("Help"));
    bare.key("Escape");
    EXPECT_THAT(bare.focus_once("Mesaform - [Untitled-1 @ 100%]"), testing::HasSubstr("Untitled-1"));
    bare.key("ctrl+n");
    EXPECT_EQ(bare.focus_once("Create New Mesaform Document"), "Create New Mesaform Document");
    bare.key("Escape");
    QTest::qSleep(500);
    bare.key("alt+f");
    QTest::qSleep(500);
    bare.key("x");
    EXPECT_TRUE(started.waitForFinished(30000));
}

// One user's second start on another display opens its own window there with its file, as on a second seat, and
// leaves the first where it was; on the same display a start hands its file over instead.
TEST_F(first_keys_on_display, a_start_on_another_display_opens_its_own_window_there) {
    for (const char* name : {"hills.ter", "u3.ter"}) new_document().save_as(folder.path(name));
    program.ExitInstance();
    const bare_display first_display;
    const bare_display second_display;
    ASSERT_FALSE(first_display.name.empty());
    ASSERT_FALSE(second_display.name.empty());

    display = first_display.name;
    document_path = folder.path("hills.ter");
    start(false);
    ASSERT_THAT(first_display.focus_with("hills.ter @"), testing::HasSubstr("hills.ter"))
        << test::run_shell("DISPLAY=" + first_display.name + " xdotool search --name . getwindowname %@").output
        << started.readAllStandardError().toStdString();

    display = second_display.name;
    document_path = folder.path("u3.ter");
    start(second, false, true);
    EXPECT_THAT(second_display.focus_with("u3.ter @"), testing::HasSubstr("u3.ter"));
    EXPECT_EQ(second.state(), QProcess::Running) << second.readAllStandardError().toStdString();
    EXPECT_EQ(started.state(), QProcess::Running);
    EXPECT_THAT(first_display.focused(), testing::HasSubstr("hills.ter"));

    for (const bare_display* shown : {&second_display, &first_display}) {
        shown->key("alt+f");
        QTest::qSleep(500);
        shown->key("x");
    }
    EXPECT_TRUE(second.waitForFinished(30000));
    EXPECT_TRUE(started.waitForFinished(30000));
}

}  // namespace
}  // namespace mesaform
