// Linked into the test programs from settings up: each test finds the preferences and the user's elevations as a new
// process has them.
#include <gtest/gtest.h>

#include "settings/prefs.h"
#include "settings/user_elevs.h"
#include "support/state_guard.h"

namespace {

// The two values only: the open documents tell the elevations once how to find the active one.
class user_elevations_guard : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        mesaform::user_elevs& elevations = mesaform::user_elevations();
        elevations.primary = fresh_.primary;
        elevations.secondary = fresh_.secondary;
    }

    const mesaform::user_elevs fresh_{};
};

const bool preferences_given_back = test::give_back_after_each_test<mesaform::prefs, mesaform::preferences>();
const bool elevations_given_back = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new user_elevations_guard);
    return true;
}();

}  // namespace
