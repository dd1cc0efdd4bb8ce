// What the main functions of the tests add to the test framework.
#pragma once

namespace test {

// Prints the text of one of our errors that escapes a test, which the framework knows only as an unknown exception,
// after the framework's own report of the failure.
void report_error_texts();

// Runs each test as if in a process of its own: in a private home of its own, and afterwards back in the working
// folder and with the application folder where the program started.
void run_each_test_afresh();

}  // namespace test
