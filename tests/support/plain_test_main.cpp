#include <gmock/gmock.h>

#include "support/scratch_folder.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const test::private_home home;
    return RUN_ALL_TESTS();
}
