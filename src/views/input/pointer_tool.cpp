/*
 * Hands out the installed tool source, or an empty one, and has the pointer input forget its tool
 * before a swap.
 */
#include "views/input/pointer_tool.h"

#include "views/input/pointer_input_context.h"

namespace mesaform {
namespace {

tool_source* installed_source = nullptr;

}  // namespace

tool_source& tools() {
    static tool_source none;
    return installed_source ? *installed_source : none;
}

void set_tool_source(tool_source* source) {
    pointer_input().forget_tool();
    installed_source = source;
}

}  // namespace mesaform
