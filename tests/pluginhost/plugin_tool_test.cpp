// Plug-in tools through the real manager: their strokes as journal entries replayed through the plug-in with the
// settings of their time, the brush's dabs, and what Reload Plug-ins does to the tools and their strokes.
#include <gmock/gmock.h>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "document/doc.h"
#include "foundation/archive/chunkfile.h"
#include "foundation/files/folders.h"
#include "module_files.h"
#include "plugin_calls.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_tools.h"
#include "settings/prefs.h"
#include "support/tool_fixture.h"
#include "tools/brushes/brush_tool.h"
#include "tools/tool.h"

namespace {

using mesaform::tool_id;
using ::testing::HasSubstr;

class plugin_tools : public test::registered_testkit, public test::tool_fixture {
protected:
    plugin_tools() {
        plugin_calls_reset();
        mesaform::add_plugin_tools();
    }

    // Where the test kit's tool refuses its events from now on; NaN for nowhere.
    static void refuse_column(const char* tool, double column) {
        plugin_calls_set_value("testkit", (std::string(tool) + " refuses column").c_str(), column);
    }

    // The journal reports a replay that failed, and starts again from the document as it is.
    void expect_replay_failure_reported() {
        EXPECT_THAT(user.texts(), ::testing::Contains(HasSubstr("MesaformPlugin_ToolEvent() failed")));
        EXPECT_THAT(user.texts(), ::testing::Contains(HasSubstr("journaling process was interrupted")));
        EXPECT_FALSE(document.journal.can_undo()) << ::testing::PrintToString(user.texts());
    }

    static tool_id id_of(const std::string& name) {
        for (const auto& each : mesaform::toolbox().all())
            if (each && each->name() == name) return each->id();
        ADD_FAILURE() << "no tool " << name;
        return tool_id::camera;
    }

    float post(heixel at) const { return document.hf.elevation(at.x, at.y); }

    std::vector<float> posts() const {
        const auto all = document.hf.elevations();
        return {all.begin(), all.end()};
    }
};

TEST_F(plugin_tools, are_made_with_ids_from_29_in_the_order_of_the_manager) {
    const mesaform::tool_kind_plugin* first = mesaform::plugins()->tool_plugin_at(0);
    const mesaform::tool_kind_plugin* second = mesaform::plugins()->tool_plugin_at(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->tool_index, 29);
    EXPECT_EQ(second->tool_index, 30);
    EXPECT_EQ(mesaform::toolbox().all().size(), 31U);
    EXPECT_EQ(mesaform::toolbox().tool_at(tool_id{29})->name(), first->display_name());
}

TEST_F(plugin_tools, five_etch_strokes_stay_while_the_journal_folds_and_two_undos_leave_three) {
    mesaform::preferences().undo.undo_limit_mb = 0;
    start(id_of("Etch"));
    for (int i = 0; i < 5; ++i) click({5, 5});
    EXPECT_EQ(post({5, 5}), 5.0F);
    EXPECT_EQ(post({6, 5}), 0.0F);
    std::string report;
    document.journal.describe(report);
    EXPECT_THAT(report, HasSubstr("Number of queue elements:\t2\r\n"));

    document.undo();
    document.undo();
    EXPECT_EQ(post({5, 5}), 3.0F);
    EXPECT_EQ(document.hf.current_max(), 3.0F);
    EXPECT_TRUE(user.texts().empty()) << ::testing::PrintToString(user.texts());
}

TEST_F(plugin_tools, a_replay_uses_the_settings_of_its_stroke_and_leaves_the_plugin_with_them) {
    start(id_of("Etch"));
    EXPECT_EQ(panel.controls().fields.at(0)->text().toStdString(), "1");
    type_into_field(0, "3");
    click({5, 5});
    type_into_field(0, "7");
    click({9, 9});
    ASSERT_EQ(post({5, 5}), 3.0F);
    ASSERT_EQ(post({9, 9}), 7.0F);
    EXPECT_EQ(document.journal.title_at(0), "Etch");

    document.undo();
    document.undo();
    EXPECT_EQ(post({5, 5}), 0.0F);
    document.redo();  // the fold-free journal replays from its start
    EXPECT_EQ(post({5, 5}), 3.0F);
    EXPECT_EQ(post({9, 9}), 0.0F);

    // The plug-in has the first stroke's depth now.
    click({20, 20});
    EXPECT_EQ(post({20, 20}), 3.0F);
}

TEST_F(plugin_tools, a_stamp_stroke_is_undone_and_replayed_exactly_and_a_dab_off_the_grid_sends_nothing) {
    start(id_of("Stamp"));
    drag({{10, 10}, {12, 11}, {15, 14}});
    ASSERT_GT(post({12, 11}), 0.0F);
    EXPECT_EQ(post({40, 40}), 0.0F);
    const std::vector<float> stroked = posts();
    EXPECT_EQ(document.hf.current_max(), *std::ranges::max_element(stroked));

    document.undo();
    EXPECT_EQ(posts(), std::vector<float>(stroked.size(), 0.0F));
    document.redo();
    EXPECT_EQ(posts(), stroked);

    // Far off the heightfield: no dab reaches it, and nothing changes.
    drag({{-200, -200}, {-190, -200}});
    EXPECT_EQ(posts(), stroked);
    EXPECT_TRUE(user.texts().empty()) << ::testing::PrintToString(user.texts());
}

TEST_F(plugin_tools, an_etch_replay_passes_what_failed_live_and_reports_any_other_failure) {
    start(id_of("Etch"));
    click({5, 5});
    refuse_column("etch", 7);
    click({7, 7});  // refused live, and recorded so
    ASSERT_EQ(post({7, 7}), 0.0F);

    document.undo();
    document.redo();  // the press at column 7 is refused again, as it was live
    EXPECT_EQ(post({5, 5}), 1.0F);
    EXPECT_TRUE(user.texts().empty()) << ::testing::PrintToString(user.texts());

    refuse_column("etch", 5);
    document.undo();  // the first stroke's press, which worked live, now fails
    expect_replay_failure_reported();
}

TEST_F(plugin_tools, a_stamp_replay_passes_the_dabs_that_failed_live_and_reports_any_other_failure) {
    start(id_of("Stamp"));
    refuse_column("stamp", 15);
    drag({{10, 10}, {12, 10}, {15, 10}, {18, 10}, {20, 10}});
    const std::vector<float> stroked = posts();
    ASSERT_GT(post({12, 10}), 0.0F);
    ASSERT_GT(post({18, 10}), 0.0F);

    document.undo();
    document.redo();
    EXPECT_EQ(posts(), stroked);
    EXPECT_TRUE(user.texts().empty()) << ::testing::PrintToString(user.texts());

    refuse_column("stamp", 12);
    document.undo();
    document.redo();
    expect_replay_failure_reported();
}

// A plain tool may write into the posts that it is lent, where no entry checks the value. What is then no number takes
// the lowest elevation of the others, and the press fails, as it does again in every replay.
TEST_F(plugin_tools, an_etch_press_that_leaves_a_post_that_is_no_number_fails_and_the_post_is_filled) {
    start(id_of("Etch"));
    click({5, 5});
    plugin_calls_set_value("testkit", "etch spoils column", 7);
    click({7, 7});
    EXPECT_EQ(post({7, 7}), 0.0F);
    EXPECT_EQ(document.hf.range(), (quorin::float_range{0, 1}));
    EXPECT_THAT(user.texts(), ::testing::ElementsAre("Error occurred: Etch gave elevations that are not numbers, or "
                                                     "infinite. They were given the lowest elevation of the others."));
    const std::vector<float> pressed = posts();

    document.undo();
    document.redo();
    EXPECT_EQ(posts(), pressed);
    EXPECT_EQ(user.texts().size(), 1U);
}

// A brush writes into the block that it is lent, where no entry checks the value. A dab that leaves a post there that
// is no number is refused as a whole, as a dab that the plug-in refuses itself is, and the user is told once a stroke.
TEST_F(plugin_tools, a_stamp_dab_that_leaves_a_post_that_is_no_number_is_refused_as_a_whole) {
    start(id_of("Stamp"));
    const std::vector<heixel> path{{10, 10}, {12, 10}, {15, 10}, {18, 10}, {20, 10}};
    refuse_column("stamp", 15);
    drag(path);
    const std::vector<float> refused = posts();
    ASSERT_GT(post({12, 10}), 0.0F);
    document.undo();

    refuse_column("stamp", std::nan(""));
    plugin_calls_set_value("testkit", "stamp spoils column", 15);
    drag(path);
    EXPECT_EQ(posts(), refused);
    EXPECT_EQ(document.hf.range(), (quorin::float_range{0, *std::ranges::max_element(refused)}));
    EXPECT_THAT(user.texts(), ::testing::ElementsAre("Error occurred: Stamp gave elevations that are not numbers, or "
                                                     "infinite. Where it did, the heightfield was left as it was."));
    document.undo();
    document.redo();
    EXPECT_EQ(posts(), refused);
    EXPECT_EQ(user.texts().size(), 1U);
}

TEST_F(plugin_tools, after_a_reload_the_default_tool_is_current_and_strokes_find_their_plugin_again) {
    start(id_of("Etch"));
    click({5, 5});
    start(id_of("Stamp"));
    drag({{30, 30}, {31, 30}});
    const std::vector<float> stroked = posts();

    mesaform::reload_plugins();
    mesaform::reload_plugins();
    EXPECT_EQ(mesaform::toolbox().current_tool_id(), tool_id::camera);
    EXPECT_EQ(mesaform::toolbox().all().size(), 31U);
    EXPECT_EQ(id_of("Etch"), tool_id{29});

    document.undo();
    document.undo();
    EXPECT_EQ(post({5, 5}), 0.0F);
    document.redo();
    document.redo();
    EXPECT_EQ(posts(), stroked);
    EXPECT_TRUE(user.texts().empty()) << ::testing::PrintToString(user.texts());
}

TEST_F(plugin_tools, a_reload_that_loses_the_module_withdraws_its_tools_and_restarts_the_journal) {
    start(id_of("Etch"));
    click({5, 5});
    std::filesystem::remove(quorin::user_folder().native() + "/plugins/testkit.mtf");
    mesaform::reload_plugins();
    EXPECT_EQ(mesaform::toolbox().current_tool_id(), tool_id::camera);
    EXPECT_EQ(mesaform::toolbox().all().size(), static_cast<std::size_t>(tool_id::first_plugin));
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_EQ(post({5, 5}), 1.0F);
}

}  // namespace

namespace {

// A plug-in brush answers to pressure as the built-in ones do, and keeps that in the same file under its name.
TEST_F(plugin_tools, a_plugin_brushs_pressure_is_stored_under_its_name_and_read_at_the_next_start) {
    auto* stamp = dynamic_cast<mesaform::brush_tool*>(mesaform::toolbox().tool_at(id_of("Stamp")));
    ASSERT_TRUE(stamp);
    stamp->brush_data.clamplo = 25;
    stamp->brush_data.gamma = 2.5F;
    mesaform::toolbox().write_brush_prefs();
    const quorin::pathspec path = quorin::user_file("prefs_brushes.dat");
    {
        quorin::chunkfile file(path, "rb");
        EXPECT_EQ(file.read_header("bprf"), 0);
        EXPECT_EQ(file.get_int32("Stamp_clamplo"), 25);
        EXPECT_EQ(file.get_int32("Stamp_clamphi"), 100);
    }

    mesaform::withdraw_plugin_tools();
    mesaform::toolbox().init(nullptr, mesaform::make_plugin_tool_links());
    stamp = dynamic_cast<mesaform::brush_tool*>(mesaform::toolbox().tool_at(id_of("Stamp")));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->brush_data.clamplo, 25);
    EXPECT_EQ(stamp->brush_data.gamma, 2.5F);
    std::filesystem::remove(path.str());
}

TEST_F(plugin_tools, the_toolbar_rows_carry_each_tool_plugins_command_and_icon) {
    const std::vector<mesaform::plugin_tool_button> rows = mesaform::plugin_tool_buttons();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].command_id, mesaform::plugins()->tool_plugin_at(0)->command_id());
    const auto pixel = [&](const mesaform::plugin_tool_button& row, int x, int y) {
        const auto at = static_cast<std::size_t>((y * MSF_ICON_WIDTH + x) * 3);
        return std::vector<int>{row.icon[at], row.icon[at + 1], row.icon[at + 2]};
    };
    const auto& etch = rows[0].name == "Etch" ? rows[0] : rows[1];
    const auto& stamp = rows[0].name == "Etch" ? rows[1] : rows[0];
    EXPECT_EQ(pixel(etch, 4, 4), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixel(etch, 5, 4), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixel(etch, 6, 4), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(pixel(stamp, 4, 4), (std::vector<int>{200, 0, 0}));
    EXPECT_EQ(pixel(stamp, 0, 0), (std::vector<int>{0, 0, 1}));
}

// A plain tool that does not edit on press has no edit to record what its events would change.
struct unjournaled_installed {
    unjournaled_installed() { test::install_module("faulty/unjournaled.mtf"); }
};

class unjournaled_tool : public unjournaled_installed, public plugin_tools {};

TEST_F(unjournaled_tool, may_not_change_the_document_from_its_events) {
    start(id_of("Post Lift"));
    click({5, 5});
    EXPECT_EQ(plugin_calls_value("unjournaled", "begin_modify"), MSF_NOT_FOR_THIS_KIND);
    drag({{8, 8}, {9, 8}});
    EXPECT_EQ(plugin_calls_value("unjournaled", "begin_modify"), MSF_NOT_FOR_THIS_KIND);
    EXPECT_EQ(posts(), std::vector<float>(posts().size(), 0.0F));
    EXPECT_FALSE(document.journal.can_undo());
}

}  // namespace

// A tool whose module throws when asked for its icon keeps a blank button.
struct icon_throwing_installed {
    icon_throwing_installed() { test::install_module("faulty/boomicon.mtf"); }
};

class icon_throwing_tool : public icon_throwing_installed, public plugin_tools {};

TEST_F(icon_throwing_tool, is_reported_and_keeps_a_blank_button) {
    const std::vector<mesaform::plugin_tool_button> rows = mesaform::plugin_tool_buttons();
    EXPECT_THAT(
        user.texts(),
        ::testing::ElementsAre(
            "Error occurred: MesaformPlugin_About() threw \"module threw\".\n\nCould not extract toolbar icon"));
    ASSERT_EQ(rows.size(), 3U);  // with the test kit's two
    const auto blank = std::ranges::find_if(rows, [](const auto& row) { return row.name == "Faulty boomicon"; });
    ASSERT_NE(blank, rows.end());
    for (std::size_t at = 0; at < blank->icon.size(); at += 3)
        ASSERT_EQ(std::vector<int>(blank->icon.begin() + at, blank->icon.begin() + at + 3), (std::vector<int>{0, 0, 1}))
            << at / 3;
}
