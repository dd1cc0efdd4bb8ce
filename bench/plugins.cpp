// A plug-in filter run through its command: the test kit's Add One, which adds one to every post of the document; and
// a dab of the test kit's brush tool Stamp, beside the Raise brush's of dab.cpp.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dabs.h"
#include "document/doc.h"
#include "foundation/files/folders.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_menus.h"
#include "pluginhost/plugin_tools.h"
#include "terrain.h"
#include "ui/commands/command_table.h"

namespace {

namespace fs = std::filesystem;

// A user folder of its own, with the test kit in its plugins, and the plug-ins registered from there.
class plugin_bench {
public:
    plugin_bench() {
        const fs::path home = fs::temp_directory_path() / ("mesaform_bench_" + std::to_string(::getpid()));
        fs::create_directories(home / "mesaform" / "plugins");
        for (const fs::path& folder : {home, home / "mesaform", home / "mesaform" / "plugins"})
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        fs::copy_file(fs::path(MESAFORM_TEST_PLUGINS) / "testkit.mtf", home / "mesaform" / "plugins" / "testkit.mtf");
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        home_ = home;

        mesaform::register_plugins(nullptr, nullptr);
        mesaform::add_plugin_commands(mesaform::plugins(), table_);
        bench::give_rough_terrain(document_);
    }
    ~plugin_bench() {
        mesaform::unregister_plugins();
        fs::remove_all(home_);
    }

    void run(benchmark::State& state, const char* id) {
        if (table_.execute(id) != quorin::command_result::done) state.SkipWithError(id);
    }

private:
    fs::path home_;
    mesaform::doc document_;
    quorin::command_table table_;
    quorin::target_scope current_{table_.targets(), document_};
};

void plugin_add_one(benchmark::State& state) {
    plugin_bench work;
    for (auto _ : state) work.run(state, "plugin.20000");
}
MESAFORM_BENCHMARK(plugin_add_one);

void plugin_stroke_dab(benchmark::State& state) {
    const plugin_bench work;
    const std::span<mesaform::tool_plugin* const> links = mesaform::make_plugin_tool_links();
    // Its tool's id follows its place among the tool plug-ins.
    int place = 0;
    const mesaform::tool_kind_plugin* each = mesaform::plugins()->tool_plugin_at(0);
    for (; each && each->display_name() != "Stamp"; each = mesaform::plugins()->next_tool_plugin(each)) ++place;
    if (!each) return state.SkipWithError("no Stamp");
    const auto stamp = static_cast<mesaform::tool_id>(static_cast<int>(mesaform::tool_id::first_plugin) + place);
    bench::brush_dabs(state, bench::grid_side, stamp, links);
}
MESAFORM_BENCHMARK(plugin_stroke_dab);

}  // namespace
