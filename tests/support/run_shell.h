// Runs the outside programs that make our test inputs and judge our outputs.
#pragma once

#include <string>

namespace test {

struct shell_result {
    int status = 0;
    std::string output;  // standard output and standard error together
};

shell_result run_shell(const std::string& command);

// The output of a command that must succeed; otherwise the test fails.
std::string shell_output(const std::string& command);

}  // namespace test
