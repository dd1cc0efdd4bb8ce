// Linked into the test programs from settings up: each test finds the preferences and the user's elevations as a new
// process has them.
#include "settings/prefs.h"
#include "settings/user_elevs.h"
#include "support/state_guard.h"

namespace {

const bool preferences_given_back = test::give_back_after_each_test<mesaform::prefs, mesaform::preferences>();
const bool elevations_given_back = test::give_back_after_each_test<mesaform::user_elevs, mesaform::user_elevations>();

}  // namespace
