// The description of the system, against the system's own tools.
#include "foundation/system/system_description.h"

#include <gmock/gmock.h>

#include "foundation/text/text_utilities.h"
#include "support/run_shell.h"

namespace quorin {
namespace {

// Compares the description functions with the trimmed output of the standard shell tools, so the
// expected values come from the machine that runs the test.
std::string answer_of(const std::string& command) {
    return trim(test::shell_output(command));
}

TEST(system_description, agrees_with_the_system_tools) {
    EXPECT_EQ(machine_id(), answer_of("uname -n"));
    EXPECT_EQ(user_id(), answer_of("id -un"));
    EXPECT_THAT(system_id(), testing::StartsWith(answer_of("uname -sr")));
    EXPECT_THAT(answer_of("lscpu"), testing::HasSubstr(cpu_desc()));
    // nproc obeys OMP_NUM_THREADS, so env -i empties the environment for the first count.
    EXPECT_EQ(cpu_id(),
              "AMD64 MMX SSE SSE2; No. of CPUs: " + answer_of("env -i nproc") + "/" + answer_of("nproc --all"));
}

}  // namespace
}  // namespace quorin
