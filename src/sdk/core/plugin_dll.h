// The registry of a module's plug-ins: it says how many there are and makes the object of each on first use.
//
// A module defines make_plugin_dll, which returns its own subclass; the exports reach that one instance through
// module_plugin_dll. It lives until the module is unloaded, while shutdown destroys the plug-in objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/plugin/plugin_api.h"

namespace mesaform::sdk {

class plugin;

class plugin_dll {
public:
    plugin_dll() = default;
    virtual ~plugin_dll();
    plugin_dll(const plugin_dll&) = delete;
    plugin_dll& operator=(const plugin_dll&) = delete;

    virtual void init() {}
    // Destroys every plug-in object; the next use makes it again.
    virtual void shutdown();
    // 1 to MSF_MAX_PLUGINS_PER_MODULE.
    virtual int32_t count() const = 0;
    // The object of the 1-based index, made when it does not exist yet. MSF_BAD_INDEX beyond the registry's room.
    virtual plugin& plugin_at(uint32_t index);
    // The object of the right class for the index; throws for an index that the module does not have.
    virtual std::unique_ptr<plugin> create(uint32_t index) = 0;

    // The count, kept to the registry's room.
    int32_t usable_count() const;
    // Whether the object of the index exists.
    bool has_plugin(uint32_t index) const;

private:
    std::array<std::unique_ptr<plugin>, MSF_MAX_PLUGINS_PER_MODULE> plugins_;
};

// Defined by each module.
std::unique_ptr<plugin_dll> make_plugin_dll();

// The module's registry, made on first use.
plugin_dll& module_plugin_dll();

}  // namespace mesaform::sdk
