// Linked into the test programs from settings up: each test finds the preferences as a new process has them.
#include "settings/prefs.h"
#include "support/state_guard.h"

namespace {

const bool installed = test::give_back_after_each_test<mesaform::prefs, mesaform::preferences>();

}  // namespace
