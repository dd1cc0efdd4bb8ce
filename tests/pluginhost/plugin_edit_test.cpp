// Plug-in runs from their commands: the journal entries they make, what Undo and Redo give back, the runs that fail,
// and the kinds that make no entry.
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "document/doc.h"
#include "document/open_documents.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/text_utilities.h"
#include "module_files.h"
#include "plugin_calls.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_edit.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/services/host_binding.h"
#include "settings/prefs.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int32_t add_one = 20000;
constexpr int32_t bump = 20001;
constexpr int32_t gauge_report = 20002;
constexpr int32_t sum_output = 20003;
constexpr int32_t ramp_import = 20004;
constexpr int32_t left_half = 20005;
constexpr int32_t mishap = 20010;
constexpr int32_t flat_render = 20011;

class plugin_runs : public ::testing::Test {
protected:
    plugin_runs() {
        test::install_module("testkit.mtf");
        mesaform::register_plugins(nullptr, nullptr);
        document.init_content();
        plugin_calls_reset();
    }
    ~plugin_runs() override { mesaform::unregister_plugins(); }

    void run(int32_t command_id) { mesaform::run_plugin_command(document, command_id); }

    // What a run writes to the command log, with "\n" for the log's "\r\n".
    std::string log_of_run(int32_t command_id) {
        const test::scratch_folder folder;
        quorin::command_log().open(quorin::pathspec(folder.path("log")), "wb");
        run(command_id);
        quorin::command_log().close();
        return quorin::replace_all(folder.read("log"), "\r\n", "\n");
    }

    // Whether every post has this elevation.
    bool all_posts_are(float elevation) const {
        for (int row = 0; row < document.hf.breadth(); ++row)
            for (int column = 0; column < document.hf.width(); ++column)
                if (document.hf.elevation(column, row) != elevation) return false;
        return true;
    }

    test::dialog_user user;
    mesaform::doc document;
};

TEST_F(plugin_runs, a_filter_is_journaled_with_its_name_and_undone_and_redone_exactly) {
    ASSERT_EQ(document.hf.width(), 64);
    EXPECT_EQ(log_of_run(add_one),
              "Plug-in 'Add One 1.0'\n"
              "Running filter plug-in Add One...\n"
              "  Settings: 01 00 00 00 \n");
    EXPECT_TRUE(all_posts_are(1.0F));
    ASSERT_TRUE(document.journal.can_undo());
    EXPECT_EQ(document.journal.title_at(0), "Add One");

    document.undo();
    EXPECT_TRUE(all_posts_are(0.0F));
    document.redo();
    EXPECT_TRUE(all_posts_are(1.0F));
    EXPECT_TRUE(user.texts().empty()) << ::testing::PrintToString(user.texts());
}

TEST_F(plugin_runs, a_journal_that_folds_replays_the_plugin_with_the_settings_of_each_run) {
    mesaform::preferences().undo.undo_limit_mb = 0;
    for (int i = 0; i < 5; ++i) run(add_one);
    EXPECT_TRUE(all_posts_are(5.0F));
    std::string report;
    document.journal.describe(report);
    EXPECT_THAT(report, HasSubstr("Number of queue elements:\t2\r\n"));

    document.undo();
    document.undo();
    EXPECT_TRUE(all_posts_are(3.0F));
    EXPECT_FALSE(document.journal.can_undo());
}

TEST_F(plugin_runs, after_a_reload_the_journal_finds_its_plugin_again) {
    run(add_one);
    run(bump);  // its dialog chose 5, which its edit keeps
    EXPECT_TRUE(all_posts_are(6.0F));

    mesaform::reload_plugins();
    mesaform::reload_plugins();
    ASSERT_TRUE(document.journal.can_undo());
    document.undo();
    EXPECT_TRUE(all_posts_are(1.0F));
    document.redo();
    EXPECT_TRUE(all_posts_are(6.0F));
    document.regress_to(mesaform::doc_state_manager::initial_position);
    EXPECT_TRUE(all_posts_are(0.0F));
}

TEST_F(plugin_runs, a_reload_that_loses_the_plugin_restarts_the_journal_from_the_document) {
    run(add_one);
    std::filesystem::remove(quorin::user_folder().native() + "/plugins/testkit.mtf");
    mesaform::reload_plugins();
    EXPECT_EQ(mesaform::plugins()->size(), 0U);
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_TRUE(all_posts_are(1.0F));
}

TEST_F(plugin_runs, a_replay_that_fails_is_shown_with_the_plugins_text_and_restarts_the_journal) {
    run(add_one);
    run(add_one);
    plugin_calls_set_value("testkit", "add one fails", 1);
    document.undo();
    EXPECT_THAT(user.texts(),
                ElementsAre(HasSubstr("Add One refused"), HasSubstr("journaling process was interrupted.")));
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_FALSE(document.journal.can_redo());
}

TEST_F(plugin_runs, a_run_that_fails_half_way_leaves_document_and_journal_as_they_were) {
    run(add_one);
    run(mishap);
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: boom"));
    EXPECT_TRUE(all_posts_are(1.0F));
    EXPECT_EQ(document.journal.count(), 1);
    EXPECT_EQ(document.journal.title_at(0), "Add One");
    EXPECT_EQ(plugin_calls_count("testkit", "unload"), plugin_calls_count("testkit", "load"));
    // The host ended what the plug-in left open, so the next run writes to a sound heightfield.
    run(add_one);
    EXPECT_TRUE(all_posts_are(2.0F));
}

// A module may write into the posts that it is lent, or carry in a scratch heightfield's, where no entry checks the
// value. A post that is then no number fails the run, and the document stays as it was. A replay that leaves one fails,
// and the journal starts again from a document whose such posts have the lowest elevation of the others.
TEST_F(plugin_runs, a_run_that_leaves_a_post_that_is_no_number_fails_and_leaves_the_document_as_it_was) {
    run(add_one);
    document.clear_modified();
    for (const double how : {1, 2}) {
        SCOPED_TRACE(how == 1 ? "straight into the posts" : "through a scratch heightfield");
        user.clear();
        plugin_calls_set_value("testkit", "add one spoils", how);
        run(add_one);
        EXPECT_THAT(user.texts(), ElementsAre("Error occurred: Add One gave elevations that are not numbers, or "
                                              "infinite. The document was left as it was."));
        EXPECT_TRUE(all_posts_are(1.0F));
        EXPECT_EQ(document.hf.range(), (quorin::float_range{1, 1}));
        EXPECT_EQ(document.journal.count(), 1);
        EXPECT_FALSE(document.is_modified());
    }

    run(add_one);
    ASSERT_TRUE(all_posts_are(2.0F));
    user.clear();
    plugin_calls_set_value("testkit", "add one spoils", 1);
    document.undo();
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: Add One gave elevations that are not numbers, or infinite. "
                                          "They were given the lowest elevation of the others.",
                                          HasSubstr("journaling process was interrupted.")));
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_TRUE(all_posts_are(1.0F)) << document.hf.elevation(3, 2);
}

// What the journal gives back is the document as it was, saved or not.
TEST_F(plugin_runs, a_run_that_fails_leaves_the_document_as_modified_as_it_was) {
    run(add_one);
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "unsaved");
        if (saved) document.clear_modified();
        run(mishap);
        EXPECT_EQ(document.is_modified(), !saved);
        EXPECT_TRUE(all_posts_are(1.0F));
    }
    // Unless the journal cannot give it back: then it is not what its file holds, and has changes to save.
    plugin_calls_set_value("testkit", "add one fails", 1);
    run(mishap);
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_FALSE(all_posts_are(1.0F));
    EXPECT_TRUE(document.is_modified());
}

// Escape heard in the host's progress entry stops the run as the user's cancel, not as the plug-in's failure.
TEST_F(plugin_runs, escape_during_a_run_stops_it_and_puts_the_document_back) {
    run(add_one);
    document.clear_modified();
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::postEvent(window.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));

    EXPECT_FALSE(quorin::run_guarded([&] { run(add_one); }));
    EXPECT_THAT(user.texts(), ElementsAre("Operation stopped."));
    EXPECT_TRUE(all_posts_are(1.0F));
    EXPECT_EQ(document.journal.count(), 1);
    EXPECT_FALSE(document.is_modified());
    // The kept cancel went with that run: the next one is not stopped by it.
    run(add_one);
    EXPECT_TRUE(all_posts_are(2.0F));
}

TEST(plugin_run_memory, what_a_run_leaves_allocated_is_shown_and_freed_when_its_module_is_unloaded) {
    test::install_module("extra/leak.mtf");
    mesaform::register_plugins(nullptr, nullptr);
    mesaform::doc document;
    document.init_content();
    test::dialog_user user;
    std::string shown;
    user.expect("Plug-in Resource Usage Error", [&](test::dialog_driver& dialog) {
        shown = dialog.text("Blocks");
        dialog.ok();
    });
    mesaform::run_plugin_command(document, 20000);
    EXPECT_EQ(shown, "Tag: \"leak\". Size: 16\n");
    EXPECT_TRUE(mesaform::host().blocks.empty());
    mesaform::unregister_plugins();
}

// The module's own dialog: what it chose is kept in the edit, and a cancel runs nothing and journals nothing.
TEST(plugin_dialog_runs, a_filter_runs_with_what_its_dialog_chose_and_a_cancel_leaves_no_entry) {
    test::install_module("dialogs.mtf");
    mesaform::register_plugins(nullptr, nullptr);
    mesaform::doc document;
    document.init_content();
    test::dialog_user user;

    user.expect("Raise", [](test::dialog_driver& dialog) { dialog.set("Amount", 3).ok(); });
    mesaform::run_plugin_command(document, 20000);
    EXPECT_EQ(document.hf.elevation(5, 5), 3.0F);
    ASSERT_TRUE(document.journal.can_undo());
    EXPECT_EQ(document.journal.title_at(0), "Raise");

    user.expect_cancel("Raise");
    const test::scratch_folder folder;
    quorin::command_log().open(quorin::pathspec(folder.path("log")), "wb");
    mesaform::run_plugin_command(document, 20000);
    quorin::command_log().close();
    EXPECT_THAT(folder.read("log"), ::testing::EndsWith("Plug-in cancelled.\r\n"));
    EXPECT_EQ(document.journal.count(), 1);

    // Undo and Redo replay it with the amount of its own run, without its dialog.
    document.undo();
    EXPECT_EQ(document.hf.elevation(5, 5), 0.0F);
    document.redo();
    EXPECT_EQ(document.hf.elevation(5, 5), 3.0F);
    EXPECT_TRUE(user.texts().empty());
    mesaform::unregister_plugins();
}

TEST_F(plugin_runs, a_selector_is_journaled_and_a_reporter_runs_as_a_viewer_does) {
    EXPECT_THAT(log_of_run(gauge_report), HasSubstr("Running reporter plug-in Gauge Report...\n"));
    EXPECT_EQ(plugin_calls_value("testkit", "gauge begin_modify"), MSF_NOT_FOR_THIS_KIND);
    EXPECT_THAT(log_of_run(sum_output), HasSubstr("Running output plug-in Sum output...\n"));
    EXPECT_FALSE(document.journal.can_undo());

    // A selector needs a view; without one it is refused with the warning of a floating selection.
    run(left_half);
    ASSERT_EQ(user.messages().size(), 1U);
    EXPECT_EQ(user.messages()[0].kind, quorin::message_kind::warning);
    EXPECT_FALSE(document.journal.can_undo());
}

TEST_F(plugin_runs, an_inputter_gives_the_journal_a_new_start) {
    run(add_one);
    run(ramp_import);
    EXPECT_EQ(document.hf.elevation(3, 2), 23.0F);
    EXPECT_EQ(document.hf.current_max(), 63.0F + 10 * 63);
    EXPECT_FALSE(document.journal.can_undo());
}

TEST_F(plugin_runs, a_filter_on_a_floating_selection_and_a_renderer_are_refused) {
    EXPECT_THROW(run(flat_render), quorin::enum_error);
    document.selection.fill(1);
    document.selection.update_selection();
    document.selection.float_in_place();
    run(add_one);
    EXPECT_THAT(user.texts(), ElementsAre(mesaform::floating_selection_refusal));
    EXPECT_TRUE(all_posts_are(0.0F));
}

}  // namespace
