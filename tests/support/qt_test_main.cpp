// The main function of the tests that use Qt, on the display when there is one; from ui up, under our own application.
#include <gmock/gmock.h>

#include <QApplication>
#include <QWidget>
#include <clocale>
#include <cstdlib>

#include "support/scratch_folder.h"
#include "support/test_listeners.h"

namespace {

// No window outlives a process of its own, so none that a test leaves open may stand in the way of the next: the test
// that leaves it fails, and the window closes.
class window_guard : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            ADD_FAILURE() << "A window is left open: " << window->metaObject()->className() << " \""
                          << window->windowTitle().toStdString() << "\"";
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The program prints nothing to the terminal: a warning from Qt while a test runs is a fault of that test's code.
void fail_on_qt_warnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    // The offscreen platform, which stands in for a display here, says so of each window call it leaves out.
    if (QGuiApplication::platformName() == "offscreen" && message.startsWith("This plugin does not support")) return;
    ADD_FAILURE() << "Qt printed: " << message.toStdString();
}

}  // namespace

#ifdef MESAFORM_TEST_WITH_UI
#include "ui/application.h"
#include "ui/commands/command_table.h"
using test_application = quorin::application;

namespace {

// Each test finds the program's command table empty, as it would in a process of its own: the fixtures and the
// program add the commands that they drive.
class command_table_guard : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        quorin::command_table& table = quorin::commands();
        for (const std::string& id : table.ids()) table.remove(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void guard_program_state() {
    testing::UnitTest::GetInstance()->listeners().Append(new command_table_guard);
}

}  // namespace
#else
using test_application = QApplication;

namespace {

void guard_program_state() {}

}  // namespace
#endif

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    const test::private_home home;
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The driver settles on its cache folder once, and each test has a cache folder of its own.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    const test_application application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    qInstallMessageHandler(fail_on_qt_warnings);
    test::report_error_texts();
    test::run_each_test_afresh();
    guard_program_state();
    testing::UnitTest::GetInstance()->listeners().Append(new window_guard);
    return RUN_ALL_TESTS();
}
