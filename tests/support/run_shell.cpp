/*
 * Runs a command line through popen, reads its output to the end and only then collects the exit
 * status.
 */
#include "support/run_shell.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

namespace test {

shell_result run_shell(const std::string& command) {
    // The exec redirects the shell itself, so with "a; b" the errors of both commands reach the
    // pipe.
    std::FILE* pipe = popen(("exec 2>&1; " + command).c_str(), "r");
    if (!pipe) return {-1, "can't start a shell"};

    shell_result result;
    char block[4096];
    while (const std::size_t count = std::fread(block, 1, sizeof block, pipe)) result.output.append(block, count);
    const int status = pclose(pipe);
    // A command that exits with 3 gives 3; one that a signal ended gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string shell_output(const std::string& command) {
    const shell_result result = run_shell(command);
    EXPECT_EQ(result.status, 0) << command << '\n' << result.output;
    return result.output;
}

}  // namespace test
