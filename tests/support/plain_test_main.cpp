// The main function of the tests that need no Qt: each program runs in a home folder of its own.
#include <gmock/gmock.h>

#include "support/error_texts.h"
#include "support/scratch_folder.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const test::private_home home;
    test::report_error_texts();
    return RUN_ALL_TESTS();
}
