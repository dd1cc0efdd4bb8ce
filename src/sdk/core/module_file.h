// The module that the SDK was linked into, as its users know it.
#pragma once

#include <string>

namespace mesaform::sdk {

// Its file name without folder and extension, such as "testkit"; empty when it cannot be found.
std::string module_name();

}  // namespace mesaform::sdk
