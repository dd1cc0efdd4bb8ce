// The undo journal, and exact undo over every kind of edit.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "document/edits/sea_level_edit.h"
#include "document/open_documents.h"
#include "document/parts/brush_limit_mask.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/memory_manager.h"
#include "georef/coordsys/simple_coordsys.h"
#include "sample_edits.h"
#include "settings/prefs.h"
#include "support/grids.h"
#include "support/message_recorder.h"
#include "ui/status/status_text.h"

namespace {

using namespace mesaform;
using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class journal : public testing::Test {
protected:
    journal() { make_rough(document); }
    // The limits of Undo are global and tests here change them, so the defaults are put back after
    // each.
    ~journal() override { preferences().undo = {}; }

    message_recorder boxes;
    doc document;
};

TEST(exact_undo, holds_for_a_mix_of_every_kind_of_edit) {
    const auto float_in_place = [](doc_state& state) { state.selection.float_in_place(); };
    const auto detach = [](doc_state& state) { state.selection.detach_floating_piece(); };
    const auto move = [](doc_state& state) { state.selection.move_float_offset({3, -1}); };
    const auto drop = [](doc_state& state) { state.selection.clear(); };
    // The order matters: a piece has to float before it can be moved or detached, and each
    // selection is made on a grid that holds its corners. Amounts such as 7.3 can round when
    // added, so subtracting them again would not reliably give back the exact elevations.
    expect_exact_undo({elevate(7.3f), resample(17, 31), select({2, 3, 9, 8}), elevate(-1.1f), add_marker(4),
                       edit<sea_level_edit>(12.345f), resample(30, 11), resample(13, 13), select({1, 1, 5, 4}),
                       change<sel_edit>(float_in_place), change<sel_edit>(move), change<sel_edit>(detach),
                       change<sel_edit>(move), change<sel_edit>(drop), add_marker(5), elevate(0.7f)});
}

TEST(exact_undo, holds_on_a_raster_system_and_with_a_limit_in_percent) {
    // The cached limits are derived from the text, so caching must follow the change of the text.
    const auto limit = [](doc_state& state) {
        state.elev_limits.emax.text = "50 %";
        state.cache_elev_limits();
    };
    expect_exact_undo({resample(9, 9), change<doc_edit>(limit), elevate(5)}, [](doc& document) {
        make_rough(document);
        document.set_coordsys(quorin::raster_hf_coordsys());
    });
}

TEST(exact_undo, notices_an_edit_that_depends_on_something_outside) {
    testing::TestPartResultArray failures;
    {
        // Catches the failures that the helper is expected to report, so they do not fail this
        // test. The block ends the interception before the texts are checked, or a failure of that
        // check would be swallowed too.
        const testing::ScopedFakeTestPartResultReporter intercept(&failures);
        float runs = 0;
        // Each run writes a higher number than the last, so running the edit again cannot give the
        // same post.
        expect_exact_undo({change<hf_edit>([&](doc_state& state) { state.hf.post(0, 0) = ++runs; })});
    }
    std::string texts;
    for (int i = 0; i < failures.size(); ++i) texts += failures.GetTestPartResult(i).message();
    for (const char* way : {"by replay", "from backing stores", "after folding"}) EXPECT_THAT(texts, HasSubstr(way));
}

TEST_F(journal, a_whole_edit_refits_raw_elevations_and_keeps_the_real_ones) {
    // Moves the lowest elevation up by 40, to give the base something to hold.
    elevate(40)(document);
    const float lowest = document.hf.current_min();
    const float span = document.hf.current_max() - lowest;
    // Scaling by 10 makes a raw unit worth ten times as much, and raw elevations are then counted
    // from the lowest. A post at lowest + 30 becomes raw 3 over a base of lowest, and so keeps its
    // real height.
    change<whole_hf_edit>([](doc_state& state) { state.coordsys()->scale(10, 10); })(document);
    EXPECT_EQ(document.hf.current_min(), 0);
    EXPECT_FLOAT_EQ(document.hf.current_max(), span / 10);
    EXPECT_DOUBLE_EQ(document.elevation_mapping()->base(), lowest);
    EXPECT_THAT(document.gridlines.spacings, ElementsAre("1 m", "5 m", "10 m", "25 m", "50 m", "100 m"));
}

TEST_F(journal, a_new_edit_replaces_those_that_were_undone) {
    const float start = document.hf.elevation(1, 1);
    for (const float amount : {1.0f, 2.0f, 4.0f}) elevate(amount)(document);
    // The position is the index of the last edit in force: 0 keeps the edit of 1 and leaves out
    // those of 2 and 4, and -1 is the initial state.
    document.regress_to(0);
    elevate(8)(document);
    EXPECT_EQ(document.journal.count(), 2);
    EXPECT_FALSE(document.journal.can_redo());
    EXPECT_EQ(document.hf.elevation(1, 1), start + 1 + 8);

    document.regress_to(-1);
    EXPECT_FALSE(document.undo());
    EXPECT_EQ(status_text(), "Ready");
}

TEST_F(journal, backing_stores_begin_once_replay_is_slow_and_keep_to_their_budget) {
    // 32 x 16 posts of four bytes are 2 K, twice the budget set next, so a store of the whole grid
    // would not fit.
    make_rough(document, 32, 16);
    preferences().undo.backing_store_limit_kb = 1;  // 256 posts
    const auto newest_has_store = [&] {
        return document.journal.edit_at(document.journal.position()).has_backing_store();
    };

    // The second argument adds to the time that replay is expected to take: the 5 here and the 2
    // below make the 7 of the question at the end.
    elevate(1, 5)(document);
    // Columns and rows 0 to 15 are 16 x 16 = 256 posts, exactly the budget.
    select({0, 0, 15, 15})(document);
    EXPECT_FALSE(newest_has_store()) << "undoing the first edit took no time";
    elevate(1, 2)(document);
    // Without a store, undoing this edit would replay the slow first one. With it, the undo time
    // is 0.
    EXPECT_TRUE(newest_has_store());
    EXPECT_EQ(document.journal.undo_time(), 0);
    // One column more makes 17 x 16 = 272 posts, over the budget, so the next edit goes without a
    // store.
    select({0, 0, 16, 15})(document);
    elevate(1)(document);
    EXPECT_FALSE(newest_has_store());

    boxes.will_answer(quorin::answer::no);
    // Answering No leaves the document at the fifth edit, which is position 4.
    EXPECT_FALSE(document.undo());
    EXPECT_THAT(boxes.texts(), ElementsAre(StartsWith("It will take 7")));
    EXPECT_EQ(document.journal.position(), 4);
}

TEST_F(journal, undo_from_a_backing_store_replays_nothing) {
    preferences().undo.max_undo_seconds = 0;
    int runs = 0;
    // Replay would run this edit again, so a count that stays at 1 shows that the stores alone
    // brought the document back over the five edits after it.
    change<hf_edit>([&](doc_state&) { ++runs; })(document);
    for (const doc_step& step :
         {elevate(1), resample(9, 9), select({1, 1, 2, 2}), add_marker(1), edit<sea_level_edit>(3.0f)}) {
        step(document);
    }
    document.regress_to(0);
    EXPECT_EQ(runs, 1);
}

// Undo by one step at a time is covered by exact_undo; a jump back over several edits restores them all before it
// settles the slabs once, and the old edits that the memory limit folds away must not shift which slabs it takes.
TEST_F(journal, a_jump_back_over_several_backing_stores_comes_to_the_slabs_of_a_scan) {
    preferences().undo.max_undo_seconds = 0;
    const auto raise_corner = change<hf_edit>([](doc_state& state) {
        elevate(state.hf, quorin::int_rect{2, 2, 6, 5}, 50.0f);
    });
    const std::vector<doc_step> steps = {raise_corner,  resample(17, 31), select({2, 3, 9, 8}), elevate(-1.1f),
                                         add_marker(4), raise_corner,     resample(13, 13),     elevate(0.7f)};
    for (const bool folding : {false, true}) {
        SCOPED_TRACE(folding ? "with old edits folded" : "with every edit kept");
        doc fresh;
        const forced_document_scope active(&fresh);
        make_rough(fresh);
        fresh.clear_undo_buffer();
        elevate(1)(fresh);  // the initial state is restored by a copy
        std::vector<doc_state> after;
        for (const doc_step& step : steps) {
            step(fresh);
            after.emplace_back(fresh);
        }
        if (folding) {
            // Adds up what both journals hold, less the initial state of fresh, which does not
            // count against its own limit. With the limit at 0.7 of that, the next edit has to
            // fold old ones.
            const std::size_t held =
                document.journal.journal_memory() + fresh.journal.journal_memory() - fresh.journal.initial_memory();
            preferences().undo.undo_limit_mb = static_cast<float>(0.7 * static_cast<double>(held) / (1024 * 1024));
            elevate(0.25f)(fresh);
            after.emplace_back(fresh);
            // Unfolded, the journal would hold one edit more than there are states in after,
            // because the first elevate(1) has none there.
            ASSERT_LT(fresh.journal.count(), static_cast<int>(after.size()));
        }
        const int newest = fresh.journal.position();
        // Starts at 2, since single steps are covered elsewhere, and stops at position 0 of what
        // folding left.
        for (int back = 2; back < static_cast<int>(after.size()) && back <= newest; ++back) {
            const int target = newest - back;
            fresh.regress_to(target);
            ASSERT_EQ(fresh.journal.position(), target);
            // Counted from the end, because folding shifts the positions in the journal but not
            // the distance from the newest state.
            const doc_state& wanted = after[after.size() - 1 - back];
            EXPECT_EQ(differences(fresh, wanted), "") << back << " back";
            EXPECT_EQ(slabs_unlike_a_scan(fresh.hf), "") << back << " back";
            fresh.regress_to(newest);
        }
    }
}

TEST_F(journal, the_memory_limit_is_shared_by_all_documents) {
    for (int i = 0; i < 5; ++i) elevate(1)(document);
    EXPECT_EQ(document.journal.count(), 5);

    doc large;
    // 512 x 512 posts of four bytes make an initial state of 1 MB, which weighs on the limit of
    // the other document.
    make_rough(large, 512, 512);
    // With the large document open, this edit leaves two of the six in the journal.
    elevate(1)(document);
    EXPECT_EQ(document.journal.count(), 2);

    for (int i = 0; i < 5; ++i) elevate(1)(large);
    EXPECT_EQ(large.journal.count(), 5) << "its own initial state does not count";
}

TEST_F(journal, folding_leaves_the_brush_limit_of_the_document) {
    preferences().undo.undo_limit_mb = 0;
    change<doc_edit>([](doc_state& state) {
        state.affect_unbrushed_only = true;
        state.update_brush_limit_mask();
    })(document);
    select({2, 3, 5, 7})(document);
    add_marker(1)(document);
    // At a limit of 0 the old edits are folded, which runs them again on the initial state. The
    // mask is one shared object, so it must show afterwards the selection of the document and not
    // that of a state on the way.
    EXPECT_EQ(brush_limit_mask::instance().covered_rect(), (quorin::int_rect{2, 3, 5, 7}));
}

TEST_F(journal, a_failed_edit_is_rolled_back_and_reported) {
    const std::string playback =
        ". The entire Undo buffer will be played back to restore the document to its last good state.";
    const std::string incomplete = "The most recent action could not complete" + playback;
    // A cancellation has a message of its own, errors with a text show that text first, and a bare
    // code_error shows only that the action was incomplete.
    const std::pair<std::function<void()>, std::vector<std::string>> cases[] = {
        {[] { throw quorin::user_cancelled_process(); }, {"The most recent action was cancelled" + playback}},
        {[] { throw quorin::range_error(); }, {"Error occurred: range error", incomplete}},
        {[] { throw quorin::text_error("odd"); }, {"Error occurred: odd", incomplete}},
        {[] { throw quorin::code_error{3}; }, {incomplete}},
    };
    elevate(3)(document);
    const doc_state before = document;
    for (const auto& [fail, expected] : cases) {
        // What is given back is the document as it was, so a saved one is as its file holds it, and an unsaved one
        // still has changes to save.
        for (const bool saved : {true, false}) {
            boxes.clear();
            saved ? document.clear_modified() : document.mark_changed();
            const doc_step failing = change<whole_hf_edit>([&, &fail = fail](doc_state& state) {
                EXPECT_TRUE(document.is_busy());
                // Changes the size before failing, so the rollback has more than elevations to
                // restore.
                state.hf.resize(3, 3);
                fail();
            });
            EXPECT_THROW(failing(document), quorin::general_error);
            EXPECT_EQ(boxes.texts(), expected);
            EXPECT_EQ(differences(document, before), "");
            EXPECT_EQ(document.is_modified(), !saved) << (saved ? "saved" : "unsaved");
            EXPECT_EQ(document.journal.count(), 1);
            EXPECT_EQ(document.hf.selection_mask(), nullptr);
        }
    }
}

// When the replay that should give the document back fails as well, the document is neither what the edit left nor
// what its file holds: it must not pass for saved.
TEST_F(journal, a_saved_document_that_the_journal_cannot_give_back_has_changes_to_save) {
    int runs = 0;
    // Succeeds the first time and fails when replayed, so the rollback of the next edit cannot
    // succeed.
    change<hf_edit>([&](doc_state& state) {
        if (runs++) throw quorin::range_error();
        state.hf.post(1, 1) = 50;
    })(document);
    document.clear_modified();
    const doc_step failing = change<hf_edit>([](doc_state& state) {
        state.hf.post(0, 0) = 999;
        throw quorin::range_error();
    });
    EXPECT_THROW(failing(document), quorin::general_error);
    EXPECT_TRUE(document.journal.empty());
    // The 50 of the first edit is lost with the journal, so the document is no longer what was
    // marked as saved.
    EXPECT_NE(document.hf.elevation(1, 1), 50);
    EXPECT_TRUE(document.is_modified());
}

TEST_F(journal, an_edit_that_handled_its_own_failure_is_left_alone) {
    // This code says that the edit has dealt with the failure itself. There is no rollback, so the
    // -5 stays, and no message; only the exception goes on to the caller.
    const doc_step failing = change<hf_edit>([](doc_state& state) {
        state.hf.post(0, 0) = -5;
        throw quorin::code_error{failure_already_handled};
    });
    EXPECT_THROW(failing(document), quorin::general_error);
    EXPECT_EQ(document.hf.elevation(0, 0), -5);
    EXPECT_THAT(boxes.texts(), ElementsAre());
    EXPECT_EQ(status_text(), "Ready");
}

TEST_F(journal, the_busy_text_of_an_edit_without_a_meter_lasts_while_it_runs) {
    std::string while_running;
    change<hf_edit>([&](doc_state&) { while_running = status_text(); })(document);
    EXPECT_EQ(while_running, "Processing...");
    EXPECT_EQ(status_text(), "Ready");

    // A text that the edit sets itself stays afterwards; the busy text alone gives way to "Ready".
    change<hf_edit>([](doc_state&) { set_status_text("3 peaks found"); })(document);
    EXPECT_EQ(status_text(), "3 peaks found");
}

TEST_F(journal, a_failed_replay_or_fold_clears_the_journal) {
    const std::string process = "The Undo buffer's journaling process was ";
    const std::string cleared = ". The buffer has been cleared to maintain document integrity.";
    const std::pair<std::function<void()>, std::vector<std::string>> cases[] = {
        {[] { throw quorin::user_cancelled_process(); }, {process + "cancelled" + cleared}},
        {[] { throw quorin::range_error(); }, {"Error occurred: range error", process + "interrupted" + cleared}},
        {[] { throw quorin::text_error("odd"); }, {"Error occurred: odd", process + "interrupted" + cleared}},
        {[] { throw 1; }, {process + "interrupted by an unknown error" + cleared}},
    };
    for (const bool folding : {false, true}) {
        // A limit of 0 makes later edits fold the first one. With 1 there is room to keep it, and
        // regress_to replays it instead.
        preferences().undo.undo_limit_mb = folding ? 0 : 1;
        for (const auto& [fail, expected] : cases) {
            boxes.clear();
            int runs = 0;
            // The first run succeeds, and each later one, by replay or by folding, throws.
            change<hf_edit>([&, &fail = fail](doc_state&) { runs++ ? fail() : void(); })(document);
            elevate(1)(document);
            folding ? elevate(1)(document) : document.regress_to(0);
            EXPECT_EQ(boxes.texts(), expected);
            EXPECT_TRUE(document.journal.empty());

            // The cleared journal has to start afresh from the document as it now stands, so an
            // edit and its undo must lead back to this state.
            const doc_state after = document;
            elevate(1)(document);
            document.undo();
            EXPECT_EQ(differences(document, after), "");
            document.clear_undo_buffer();
        }
    }
}

// Without a whole initial state the journal cannot rebuild the document after a failed edit, which then keeps what the
// edit left. Its slabs and range are those of these elevations, also in the journal that the next edit starts from.
TEST_F(journal, a_failed_edit_that_cannot_be_rolled_back_leaves_its_elevations_scanned) {
    resample(30, 20)(document);  // so that the copy needs new blocks
    quorin::memory_manager& memory = quorin::memory_manager::instance();
    // Sets the limit to what is in use now, so the new blocks for the copy are refused and the
    // journal is left without a whole initial state. Setting it to 0 afterwards lifts it, so that
    // the later steps do not fail for want of memory.
    memory.set_limit_kb(static_cast<unsigned>(memory.total_bytes() / 1024));
    EXPECT_THROW(document.clear_undo_buffer(), quorin::memory_full_exception);
    memory.set_limit_kb(0);

    const doc_step failing = change<hf_edit>([](doc_state& state) {
        state.hf.post(0, 0) = 999;
        throw quorin::range_error();
    });
    EXPECT_THROW(failing(document), quorin::general_error);
    EXPECT_THAT(boxes.texts(), testing::Contains("The document could not be restored to its most recent state."));
    EXPECT_EQ(slabs_unlike_a_scan(document.hf), "");

    // The journal has no state from before this edit, so the edit cannot be undone. The document
    // after it becomes the start, and the next edit can be undone again.
    select({1, 1, 3, 3})(document);
    EXPECT_FALSE(document.journal.can_undo());
    elevate(1)(document);
    document.undo();
    EXPECT_EQ(document.hf.elevation(0, 0), 999);
    EXPECT_EQ(slabs_unlike_a_scan(document.hf), "");
    EXPECT_EQ(document.hf.current_max(), 999);
}

TEST_F(journal, an_edit_that_cannot_be_replayed_becomes_the_initial_state) {
    elevate(1)(document);
    // With this flag the journal starts from the result of the edit, so the edit before it cannot
    // be undone either.
    change<hf_edit>([](doc_state& state) { state.hf.post(0, 0) = 999; }, {.resets_journal = true})(document);
    EXPECT_FALSE(document.journal.can_undo());
    elevate(1)(document);
    document.undo();
    EXPECT_EQ(document.hf.current_max(), 999);
}

TEST_F(journal, listeners_hear_of_what_an_edit_touched) {
    event_recorder from_document(document), from_water(document.water), from_markers(document.markers);
    edit<sea_level_edit>(4.0f, edit_flags{.repaint_now = true})(document);
    EXPECT_TRUE(document.is_modified());
    add_marker(1)(document);
    document.undo();
    EXPECT_EQ(from_document.codes, codes_of(doc_event::repaint_now)) << "only the first time";
    // The water is reported for its own edit and again when the marker is undone, although the
    // marker edit did not touch it.
    EXPECT_EQ(from_water.codes, codes_of(water_event::changed, water_event::changed));
    EXPECT_EQ(from_markers.codes, codes_of(quorin::markerset_event::changed, quorin::markerset_event::changed));

    from_document.codes.clear();
    resample(8, 8)(document);
    document.undo();
    EXPECT_EQ(from_document.codes,
              codes_of(doc_event::replaced, doc_event::resized, doc_event::replaced, doc_event::resized));
}

TEST_F(journal, the_self_test_tells_a_sound_edit_from_a_stray_change) {
    elevate(1)(document);
    document.test_undo_buffer();
    // Set directly and not by an edit, so playback cannot bring it about and the self-test must
    // name the flag.
    document.affect_unbrushed_only = true;
    document.test_undo_buffer();
    EXPECT_THAT(boxes.texts(), ElementsAre("The Undo buffer is okay.",
                                           "Error occurred: Journaled edit playback does not produce current document "
                                           "state.\n\nObjects that differ are:\n\nBrush limit mask flag\n"));
}

TEST_F(journal, the_report_marks_the_present_edit) {
    std::string text;
    document.journal.describe(text);
    EXPECT_EQ(std::ranges::count(text, '\n'), 4);

    edit<sea_level_edit>(1.0f)(document);
    elevate(1)(document);
    document.undo();
    document.journal.describe(text = {});
    EXPECT_THAT(text, StartsWith("Number of queue elements:\t2\r\nCurrent queue position:\t0\r\n"));
    EXPECT_THAT(text, HasSubstr("oldest):\r\n    Change ("));
    // The bullet stands at position 0, the last edit in force, and not at the undone one listed
    // above it.
    EXPECT_THAT(text, HasSubstr("\r\n    • Change Water Level ("));
}

}  // namespace
