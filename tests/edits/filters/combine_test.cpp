// Combine and Interpolate, with another document or with the active one itself.
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "settings/prefs.h"
#include "support/edits_fixture.h"

namespace {

using mesaform::doc;
using test::dialog_driver;
using test::full;
using testing::ElementsAre;

// The fixture's document is the active one, and two more are open.
class combine : public test::edits_fixture {
protected:
    // All three documents are 2 x 2, because documents of different sizes cannot be combined.
    combine() {
        document.set_title("Active");
        threes.set_title("Threes");
        tens.set_title("Tens");
        test::set_terrain(document, {{1, 2}, {3, 4}});
        test::set_terrain(threes, {{3, 3}, {3, 3}});
        test::set_terrain(tens, {{10, 10}, {10, 10}});
    }

    // Chooses the two documents, and the merge function unless it is empty.
    static test::dialog_user::script choosing(const char* first, const char* second, const char* merge = "") {
        // The script runs later, when the command opens the dialog, so it captures the pointers by
        // value. The strings they point to must still exist then.
        return [=](dialog_driver& dialog) {
            if (*merge) dialog.set("Merge function", merge);
            dialog.set("First document", first).set("Second document", second).ok();
        };
    }

    // The dialog lists documents in the order of their construction: the fixture's own first, as
    // part of the base class, then these two as declared.
    doc threes;
    doc tens;
};

// The first document is applied to the second: Threes subtracted from Tens is 10 - 3 = 7, and Tens
// replacing Threes leaves 10.
TEST_F(combine, other_documents_make_a_result_that_cannot_be_undone) {
    const struct {
        const char* merge;
        const char* first;
        const char* second;
        test::rows after;
    } cases[] = {
        {"Subtract", "Threes", "Tens", {{7, 7}, {7, 7}}},
        {"Replace", "Tens", "Threes", {{10, 10}, {10, 10}}},
        // One other document, chosen twice, is that document's heightfield and not the active one's.
        {"Add", "Threes", "Threes", {{6, 6}, {6, 6}}},
        {"Average", "Active", "Tens", {{6, 6.5}, {7, 7.5}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.merge);
        test::set_terrain(document, {{1, 2}, {3, 4}});
        // This puts an edit in the journal, so that the count of 0 below shows it was emptied. It
        // also raises the active posts by 1, which is why the average with Tens begins with (2 +
        // 10) / 2 = 6.
        test::macro("elevate by (1 m)")(document);
        user.expect("Combine Heightfields", choosing(each.first, each.second, each.merge));
        run("filter.combine");
        test::expect_posts(document.hf, each.after);
        EXPECT_EQ(document.journal.count(), 0) << "the journal starts afresh after it";
        EXPECT_EQ(state_of("edit.undo").enabled, false);
    }
}

TEST_F(combine, the_active_document_with_itself_is_undone) {
    const test::doc_step set_up = [](doc& fresh) {
        fresh.set_title("Fresh");
        test::set_terrain(fresh, {{5, -3}, {-2, 4}}, {{full, full}, {full, 0}});
    };
    const test::doc_step difference = [this](doc& fresh) {
        // The expectation is part of the step because each run of the step opens the dialog anew.
        user.expect("Combine Heightfields", choosing("Fresh", "Fresh", "Difference"));
        test::run_command("filter.combine", fresh);
    };
    {
        // The block ends this document's life before the undo check runs set_up again. Two open
        // documents called Fresh could not be told apart by title.
        doc fresh;
        set_up(fresh);
        difference(fresh);
        // Only the 5 becomes 5 - 5 = 0. The 4 is not selected, and the two posts below zero keep
        // their elevations although they are selected.
        test::expect_posts(fresh.hf, {{0, -3}, {-2, 4}});
        ASSERT_TRUE(fresh.journal.can_undo());
        EXPECT_EQ(fresh.journal.edit_at(fresh.journal.position()).title, "Combine Heightfields");
    }
    test::expect_exact_undo({difference}, set_up);
}

TEST_F(combine, dialog_names_the_link_and_logs_both_documents) {
    user.expect("Combine Heightfields", [](dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("First document"), ElementsAre("Active", "Threes", "Tens"));
        EXPECT_EQ(dialog.text("First document"), "Active");
        EXPECT_EQ(dialog.text("Second document"), "Active");
        const std::pair<const char*, const char*> links[] = {
            {"Replace", "over"}, {"Add", "to"}, {"Subtract", "from"}, {"Union", "and"}, {"Average", "and"}};
        for (const auto& [merge, word] : links) {
            dialog.set("Merge function", merge);
            EXPECT_TRUE(dialog.shows(word)) << merge;
        }
        // The loop ended on Average, so that is the merge function logged as style 6 and
        // remembered in the preferences.
        dialog.set("Second document", "Tens").ok();
    });
    const std::string log = log_of("filter.combine");
    EXPECT_THAT(log, testing::StartsWith("combine_heightfields_dialog closing\n\tStyle: 6\nDOCUMENT PROPERTIES\n"));
    std::string tens_report;
    tens.describe_properties(tens_report);
    // The report ends its lines with a carriage return and a line feed, the log with a line feed
    // alone, so the report is converted before the search.
    EXPECT_THAT(log, testing::HasSubstr(quorin::replace_all(tens_report, "\r\n", "\n")));
    EXPECT_EQ(mesaform::preferences().filters.combine_how, quorin::merge_mode::average);
}

TEST_F(combine, interpolate) {
    const struct {
        double midpoint;
        test::rows after;
    } cases[] = {{0, {{3, 3}, {3, 3}}}, {0.25, {{4.75, 4.75}, {4.75, 4.75}}}, {1, {{10, 10}, {10, 10}}}};
    // The midpoint is the share of the second document: 3 + 0.25 * (10 - 3) = 4.75, with 0 giving
    // Threes and 1 giving Tens.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.midpoint);
        test::set_terrain(document, {{1, 2}, {3, 4}}, {{full, full}, {full, 0}});
        // Capturing by reference works because the dialog opens and closes within log_of below,
        // while this round's case still exists.
        user.expect("Interpolate Heightfields", [&](dialog_driver& dialog) {
            dialog.set("Interpolate", "Threes").set("Second document", "Tens").set("Midpoint", each.midpoint).ok();
        });
        const std::string log = log_of("filter.interpolate");
        EXPECT_THAT(log, testing::StartsWith(quorin::format_text(
                             "interpolate_hfs_dialog closing\n\tValue = %.6f\nDOCUMENT PROPERTIES\n", each.midpoint)));
        test::rows after = each.after;
        after[1][1] = 4;  // not selected
        test::expect_posts(document.hf, after);
        EXPECT_EQ(document.journal.count(), 0);
    }
    EXPECT_EQ(mesaform::preferences().filters.interpolate_where, 1);
}

TEST_F(combine, documents_of_another_size_are_refused) {
    doc small;
    small.set_title("Small");
    test::set_terrain(small, {{1, 2}});
    // In the first dialog the two chosen documents differ in size. In the second they are the same
    // document, so it is the active one, 2 x 2 against 2 x 1, that does not fit.
    user.expect("Combine Heightfields", choosing("Threes", "Small"));
    user.expect("Interpolate Heightfields",
                [](dialog_driver& dialog) { dialog.set("Interpolate", "Small").set("Second document", "Small").ok(); });
    run("filter.combine");
    run("filter.interpolate");
    EXPECT_EQ(user.texts(),
              std::vector<std::string>(2, "Error occurred: the documents involved are of different size."));
    // Neither refusal may have touched the posts of the active document.
    test::expect_posts(document.hf, {{1, 2}, {3, 4}});
}

TEST_F(combine, commands_refuse_a_floating_selection) {
    test::select_and_float(document, {0, 0, 0, 0});
    for (const char* id : {"filter.combine", "filter.interpolate"}) {
        // Messages accumulate, so they are cleared for each command to be checked by itself.
        user.clear();
        run(id);
        EXPECT_THAT(user.texts(), ElementsAre(mesaform::floating_selection_refusal)) << id;
    }
}

}  // namespace
