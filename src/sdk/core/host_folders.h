// Where the program keeps what a plug-in may point its users to.
#pragma once

#include <string>

namespace mesaform::sdk {

// The program's documentation folder: its application folder, as the program's settings file names it ("Dir" of
// section "Startup"), with "/docs". Throws the plain integer 0 (a quorin::code_error) when the value is missing or
// the path would be too long.
std::string host_docs_folder();

}  // namespace mesaform::sdk
