// The test kit's twelve plug-ins, one of each kind, in the order of their indexes.
#include <memory>

#include "foundation/errors/exceptions.h"
#include "kit.h"
#include "plugins.h"
#include "sdk/core/plugin_dll.h"

namespace testkit {
namespace {

using mesaform::sdk::plugin;

// Maps the host's 1-based plug-in indexes to the kit's makers and notes the module's life in
// plugin_calls: "load" and "unload" come from the shared library itself, "init" and "shutdown"
// from the module object.
class testkit_dll : public mesaform::sdk::plugin_dll {
public:
    void init() override { note("init"); }
    void shutdown() override {
        note("shutdown");
        // The base class's shutdown still has to run; noting first puts "shutdown" ahead of
        // anything it causes to be noted.
        plugin_dll::shutdown();
    }
    int32_t count() const override { return 12; }

    std::unique_ptr<plugin> create(uint32_t index) override {
        switch (index) {
            case 1: return make_add_one(index);
            case 2: return make_bump(index);
            case 3: return make_gauge_report(index);
            case 4: return make_sum_output(index);
            case 5: return make_ramp_import(index);
            case 6: return make_left_half(index);
            case 7: return make_peek(index);
            case 8: return make_etch(index);
            case 9: return make_stamp(index);
            case 10: return make_test_grid(index);
            case 11: return make_mishap(index);
            case 12: return make_flat_render(index);
            // Index 0 or 13 ends here, the error carrying the index; a new case needs count()
            // raised with it.
            default: throw quorin::code_error{static_cast<int>(index)};
        }
    }
};

// Runs as the library is loaded, before make_plugin_dll can be called.
[[gnu::constructor]] void on_load() {
    note("load");
}
[[gnu::destructor]] void on_unload() {
    note("unload");
}

}  // namespace
}  // namespace testkit

std::unique_ptr<mesaform::sdk::plugin_dll> mesaform::sdk::make_plugin_dll() {
    return std::make_unique<testkit::testkit_dll>();
}
