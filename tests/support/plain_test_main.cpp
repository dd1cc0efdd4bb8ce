// The main function of the tests that need no Qt: each program runs in a home folder of its own.
#include <gmock/gmock.h>

#include "support/scratch_folder.h"
#include "support/test_listeners.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const test::private_home home;
    test::report_error_texts();
    test::run_each_test_afresh();
    return RUN_ALL_TESTS();
}
