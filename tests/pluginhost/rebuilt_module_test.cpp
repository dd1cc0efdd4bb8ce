// What a module's author meets with rebuilt.mtf: a new build copied over the installed file and taken in by Reload
// Plug-ins, while the document's history holds what the old build did; and a tool whose event throws.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/doc.h"
#include "module_files.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_edit.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_tools.h"
#include "support/tool_fixture.h"
#include "tools/tool.h"

namespace {

using mesaform::tool_id;
using ::testing::ElementsAre;

// The first build installed and registered, as the program does at start-up, for as long as this lives.
struct registered_first_build {
    registered_first_build() {
        test::install_module("rebuilt/first/rebuilt.mtf");
        mesaform::register_plugins(nullptr, nullptr);
    }
    ~registered_first_build() { mesaform::unregister_plugins(); }
};

class rebuilt_module : public registered_first_build, public test::tool_fixture {
protected:
    rebuilt_module() { mesaform::add_plugin_tools(); }

    static mesaform::plugin& plugin_named(const std::string& name) {
        for (std::size_t i = 0; i < mesaform::plugins()->size(); ++i) {
            mesaform::plugin& each = *mesaform::plugins()->plugin_at(i);
            if (each.display_name() == name) return each;
        }
        throw std::runtime_error("no plug-in " + name);
    }
    void run_add() { mesaform::run_plugin_command(document, plugin_named("Add").command_id()); }
    void start_tool(const std::string& name) { start(static_cast<tool_id>(plugin_named(name).tool_index)); }

    std::vector<float> posts() const {
        const auto all = document.hf.elevations();
        return {all.begin(), all.end()};
    }
    float post(heixel at) const { return document.hf.elevation(at.x, at.y); }
};

// Add 5, Add 3; then the second build, which adds 100 more, comes in. Undo and Redo give what the first build made,
// and a new run is the second build's.
TEST_F(rebuilt_module, undo_and_redo_after_a_new_build_is_reloaded_give_what_the_old_builds_runs_made) {
    run_add();
    ASSERT_EQ(post({0, 0}), 5.0F);
    const float three = 3;
    std::memcpy(plugin_named("Add").settings_block, &three, sizeof three);
    run_add();
    ASSERT_EQ(post({0, 0}), 8.0F);

    test::install_module("rebuilt/second/rebuilt.mtf");
    mesaform::reload_plugins();
    const std::vector<float> flat(posts().size(), 0.0F);
    document.undo();
    EXPECT_EQ(posts(), std::vector<float>(flat.size(), 5.0F));
    document.undo();
    EXPECT_EQ(posts(), flat);
    document.redo();
    document.redo();
    EXPECT_EQ(posts(), std::vector<float>(flat.size(), 8.0F));

    // The history goes on: a run of the new build, and Undo past it to the old build's runs.
    run_add();
    EXPECT_EQ(post({0, 0}), 113.0F);
    document.undo();
    document.undo();
    EXPECT_EQ(posts(), std::vector<float>(flat.size(), 5.0F));
    EXPECT_TRUE(user.texts().empty()) << ::testing::PrintToString(user.texts());
}

// A stroke is undone by sending its events to the tool again, which only the old build may be sent.
TEST_F(rebuilt_module, a_new_build_of_a_tool_clears_the_history_that_its_strokes_are_in_and_names_the_module) {
    document.set_title("Ridge");
    run_add();
    start_tool("Nudge");
    click({5, 5});
    start_tool("Smear");
    drag({{20, 20}, {24, 20}});
    const std::vector<float> stroked = posts();

    test::install_module("rebuilt/second/rebuilt.mtf");
    mesaform::reload_plugins();
    EXPECT_THAT(user.texts(),
                ElementsAre("The Undo history of \"Ridge\" was cleared: the code that made steps in it, of "
                            "rebuilt.mtf, has changed or is gone, and no step is replayed through other "
                            "code than its own."));
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_EQ(posts(), stroked);
}

TEST_F(rebuilt_module, a_text_that_a_tool_throws_at_a_press_is_shown_as_a_runs_is) {
    start_tool("Fling");
    click({5, 5});
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: Fling has nothing to throw."));
    EXPECT_EQ(post({5, 5}), 0.0F);
    click({6, 6});  // each press is told of
    EXPECT_EQ(user.texts().size(), 2U);
}

}  // namespace
