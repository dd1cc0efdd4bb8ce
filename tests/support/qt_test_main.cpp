// The main function of the tests that use Qt, on the display when there is one; from ui up, under our own application.
#include <gmock/gmock.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "support/scratch_folder.h"

#ifdef MESAFORM_TEST_WITH_UI
#include "ui/application.h"
using test_application = quorin::application;
#else
using test_application = QApplication;
#endif

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    const test::private_home home;
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const test_application application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
