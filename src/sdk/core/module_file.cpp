#include "sdk/core/module_file.h"

#include <dlfcn.h>

#include <string_view>

namespace mesaform::sdk {

std::string module_name() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&module_name), &info) == 0 || !info.dli_fname) return {};
    std::string_view name = info.dli_fname;
    name.remove_prefix(name.find_last_of('/') + 1);  // npos + 1 is 0
    return std::string(name.substr(0, name.rfind('.')));
}

}  // namespace mesaform::sdk
