// Undo, Redo and Regress in the menus.
#include "settings/prefs.h"
#include "support/edits_fixture.h"

namespace {

using test::dialog_driver;
using testing::ElementsAre;
using undo_commands = test::edits_fixture;

// An edit that changes nothing and claims a chosen duration, so a test controls the time shown for
// it without waiting.
struct timed_edit : mesaform::doc_edit {
    timed_edit(const std::string& name, float seconds) : doc_edit({name, name}) { duration = seconds; }
    void perform(mesaform::doc_state&) override {}
};

TEST_F(undo_commands, menu_items_follow_the_journal) {
    // One mark per command, in the order undo, redo, regress, clear, test: "+-+++" means that only
    // Redo is off.
    const auto enabled_items = [this] {
        std::string marks;
        for (const char* id :
             {"edit.undo", "edit.redo", "edit.regress_to", "edit.clear_undo_buffer", "edit.test_undo_buffer"}) {
            marks += state_of(id).enabled ? '+' : '-';
        }
        return marks;
    };
    EXPECT_EQ(enabled_items(), "-----");

    // Copies only the state part of the document, to compare with after the edit is undone.
    const mesaform::doc_state before = document;
    run("filter.smooth");
    EXPECT_EQ(enabled_items(), "+-+++");
    EXPECT_EQ(state_of("edit.undo").text, "&Undo Smooth Heightfield");
    run("edit.test_undo_buffer");
    EXPECT_THAT(user.texts(), ElementsAre("The Undo buffer is okay."));

    run("edit.undo");
    EXPECT_EQ(test::differences(document, before), "");
    // The undone edit is still in the journal, so it can be redone, regressed to or cleared, while
    // Undo and the test have nothing behind them.
    EXPECT_EQ(enabled_items(), "-+++-");
    EXPECT_EQ(state_of("edit.undo").text, "&Undo");
    EXPECT_EQ(state_of("edit.redo").text, "&Redo Smooth Heightfield");

    run("edit.redo");
    run("edit.clear_undo_buffer");
    EXPECT_EQ(enabled_items(), "-----");
    // Clearing drops the history but not its effect: the terrain stays smoothed.
    EXPECT_NE(test::differences(document, before), "");

    // A single ampersand marks the shortcut letter in a menu text, so one in a title must be
    // doubled.
    test::edit<timed_edit>("Cut & Fill", 1.0f)(document);
    EXPECT_EQ(state_of("edit.undo").text, "&Undo Cut && Fill");
}

TEST_F(undo_commands, regress_lists_the_newest_edit_first_with_the_times) {
    // Well above the 13 seconds that the four edits claim together.
    mesaform::preferences().undo.max_undo_seconds = 100;
    for (const auto& step : {test::edit<timed_edit>("First", 0.5f), test::edit<timed_edit>("Second", 1.5f),
                             test::edit<timed_edit>("Third", 4.0f), test::edit<timed_edit>("Fourth", 7.0f)}) {
        step(document);
    }
    // Leaves Third as the current state, with Fourth above it still open to Redo.
    run("edit.undo");

    user.expect("Regress Document to a Specific State", [](dialog_driver& dialog) {
        // The bullet marks the current state. 1.5 seconds are rounded to 2, and the half second of
        // First is not shown at all.
        EXPECT_THAT(dialog.entries("States"), ElementsAre("Fourth (7 seconds)", "• Third", "Second (2 seconds)",
                                                          "First", testing::StartsWith("Initial state (")));
        EXPECT_EQ(dialog.text("States"), "• Third");
        // Entries run against the journal: entry i is position 3 - i, so entry 4 is -1, before the
        // first edit, and entry 0 further down is 3, which redoes all four.
        dialog.set("States", 4).ok();
    });
    run("edit.regress_to");
    EXPECT_EQ(document.journal.position(), -1);

    user.expect("", [](dialog_driver& dialog) {
        EXPECT_THAT(dialog.text("States"), testing::StartsWith("• Initial state ("));
        dialog.set("States", 0).ok();
    });
    run("edit.regress_to");
    EXPECT_EQ(document.journal.position(), 3);
}

}  // namespace
