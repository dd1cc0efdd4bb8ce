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
using ::testing::HasSubstr;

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

// Add 5, Add 3, a press of Nudge and a stroke of Smear; then the second build, which adds 100 more, comes in. Each step
// would be undone by running the new build in place of the old, so the history goes, and the message names the module.
TEST_F(rebuilt_module, a_new_build_reloaded_clears_the_history_of_its_steps_and_names_the_module) {
    document.set_title("Ridge");
    run_add();
    const float three = 3;
    std::memcpy(plugin_named("Add").settings_block, &three, sizeof three);
    run_add();
    ASSERT_EQ(post({0, 0}), 8.0F);
    start_tool("Nudge");
    click({5, 5});
    ASSERT_EQ(post({5, 5}), 9.0F);
    start_tool("Smear");
    drag({{20, 20}, {24, 20}});
    const std::vector<float> stepped = posts();

    test::install_module("rebuilt/second/rebuilt.mtf");
    mesaform::reload_plugins();
    EXPECT_THAT(user.texts(),
                ElementsAre("The Undo history of \"Ridge\" was cleared: the plug-in module rebuilt.mtf, which "
                            "made steps in it, has been changed or removed, so those steps could not be undone as "
                            "they were made."));
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_EQ(posts(), stepped);

    // What comes after is the new build's, and its history that of the new build.
    run_add();
    EXPECT_EQ(post({0, 0}), 113.0F);
    document.undo();
    EXPECT_EQ(posts(), stepped);
}

// Without a reload the new build comes in at the next run, which clears the history first.
TEST_F(rebuilt_module, a_run_that_takes_in_a_new_build_clears_the_history_that_the_old_one_made_first) {
    run_add();
    test::install_module("rebuilt/second/rebuilt.mtf");
    run_add();
    EXPECT_THAT(user.texts(),
                ElementsAre(HasSubstr("module rebuilt.mtf, which made steps in it, has been changed or removed")));
    EXPECT_EQ(post({0, 0}), 110.0F);
    document.undo();
    EXPECT_EQ(post({0, 0}), 5.0F);
    EXPECT_FALSE(document.journal.can_undo());
}

// Undo itself may be what first meets the new build: the replay is refused, as one that fails is.
TEST_F(rebuilt_module, a_replay_that_would_run_a_new_build_is_refused) {
    run_add();
    run_add();
    test::install_module("rebuilt/second/rebuilt.mtf");
    document.undo();
    EXPECT_THAT(user.texts(), ::testing::Contains("Error occurred: This step cannot be undone or redone: the plug-in "
                                                  "module rebuilt.mtf, which made it, has been changed or removed "
                                                  "since."));
    EXPECT_FALSE(document.journal.can_undo());
    // The journal starts again from what the refused replay left: its initial state, and nothing of the new build.
    EXPECT_EQ(posts(), std::vector<float>(posts().size(), 0.0F));
}

// The same for a stroke: Undo refuses its replay, and a tool taken into use clears its history.
TEST_F(rebuilt_module, a_stroke_is_never_replayed_through_a_new_build_taken_in_without_a_reload) {
    start_tool("Nudge");
    click({5, 5});
    click({5, 5});
    test::install_module("rebuilt/second/rebuilt.mtf");
    document.undo();
    EXPECT_THAT(user.texts(),
                ::testing::Contains(HasSubstr("module rebuilt.mtf, which made it, has been changed or removed")));
    EXPECT_FALSE(document.journal.can_undo());

    click({6, 6});
    test::install_module("rebuilt/first/rebuilt.mtf");
    start_tool("Smear");
    EXPECT_THAT(user.texts().back(),
                HasSubstr("module rebuilt.mtf, which made steps in it, has been changed or removed"));
    EXPECT_FALSE(document.journal.can_undo());
}

// The tool in use runs the build that it loaded, though a new one has been copied over its file since.
TEST_F(rebuilt_module, a_stroke_is_known_by_the_build_that_ran_it_not_by_the_file) {
    start_tool("Nudge");
    test::install_module("rebuilt/second/rebuilt.mtf");
    click({5, 5});
    ASSERT_EQ(post({5, 5}), 1.0F);
    mesaform::reload_plugins();
    EXPECT_THAT(user.texts(),
                ElementsAre(HasSubstr("module rebuilt.mtf, which made steps in it, has been changed or removed")));
    EXPECT_FALSE(document.journal.can_undo());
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
