// Names the text of one of our errors that escapes a test, which the test framework knows only as an unknown exception.
#pragma once

#include <gtest/gtest.h>

namespace test {

// Installs a listener that prints the text after the framework's own report of the failure.
void report_error_texts();

}  // namespace test
