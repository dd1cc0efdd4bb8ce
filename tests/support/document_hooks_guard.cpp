// Linked into the test programs from document up: a test that sets a hook, say that of the current tool, leaves it
// empty for the next.
#include "document/document_hooks.h"
#include "support/state_guard.h"

namespace {

const bool installed = test::give_back_after_each_test<mesaform::document_hook_table, mesaform::document_hooks>();

}  // namespace
