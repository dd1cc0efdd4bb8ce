// Compares vectors within float rounding.
#pragma once

#include <gtest/gtest.h>

#include "foundation/geometry/vector.h"

namespace quorin {

// Measures the length of the difference, not each component. A length equal to the tolerance
// passes, and a NaN component fails.
inline testing::AssertionResult is_near(const FVector& actual, const FVector& expected, float tolerance = 1e-5f) {
    if ((actual - expected).length() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is " << format_precise(actual.as<double>());
}

}  // namespace quorin
