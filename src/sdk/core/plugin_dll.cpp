#include "sdk/core/plugin_dll.h"

#include <algorithm>

#include "sdk/core/plugin.h"

namespace mesaform::sdk {

plugin_dll::~plugin_dll() = default;

void plugin_dll::shutdown() {
    for (auto& object : plugins_) object.reset();
}

plugin& plugin_dll::plugin_at(uint32_t index) {
    if (index < 1 || index > plugins_.size()) throw MSF_BAD_INDEX;
    auto& object = plugins_[index - 1];
    if (!object) {
        object = create(index);
        if (!object) throw MSF_FAILED;
    }
    return *object;
}

int32_t plugin_dll::usable_count() const {
    return std::min<int32_t>(count(), MSF_MAX_PLUGINS_PER_MODULE);
}

bool plugin_dll::has_plugin(uint32_t index) const {
    return index >= 1 && index <= plugins_.size() && plugins_[index - 1];
}

plugin_dll& module_plugin_dll() {
    static const std::unique_ptr<plugin_dll> registry = make_plugin_dll();
    return *registry;
}

}  // namespace mesaform::sdk
