// Replace, which maps one span onto another, and Span, which stretches the range.
#include "support/edits_fixture.h"

namespace {

using quorin::answer;
using quorin::command_result;
using test::dialog_driver;
using testing::ElementsAre;
using replace_and_span = test::edits_fixture;
using test::full;
using test::half;

TEST_F(replace_and_span, replace_maps_one_span_onto_another) {
    const test::rows posts{{25, 100, 101, 0}};
    // A span of 100 to 100 matches only posts at exactly 100. Going from 0-100 to 50-60, 25
    // becomes 50 + 25 * 10 / 100 = 52.5, while 101 lies outside the span and stays. At half
    // selection the post goes half the way, (25 + 52.5) / 2 = 38.75, and 101 stays even when fully
    // selected.
    expect_macros({
        {R"(replace span "100 m" "100 m" with "0 m" "0 m")",
         {{100, 50, 100}},
         {{0, 50, 0}},
         "Replace Elevations",
         "Replace elevations of span (100 m to 100 m) with (0 m to 0 m)"},
        // Both spans are taken lower end first, so nothing is turned upside down.
        {R"(replace span "0 m" "100 m" with "100 m" "0 m")", posts, posts},
        {R"(replace span "0 m" "100 m" with "50 m" "60 m")", posts, {{52.5, 60, 101, 50}}},
        {.lines = R"(replace span "0 m" "100 m" with "50 m" "60 m")",
         .before = posts,
         .after = {{38.75, 100, 101, 0}},
         .selection = {{half, 0, full, 0}}},
    });
    // A missing keyword is an argument not found, but a span with only one of its two values is a
    // syntax error.
    expect_rejected({
        {R"(replace span "0 m" "100 m")", "argument not found"},
        {R"(replace "0 m" "100 m" with "1 m" "2 m")", "argument not found"},
        {R"(replace span "0 m" with "1 m" "2 m")", "syntax error"},
    });
}

TEST_F(replace_and_span, replace_keeps_to_the_work_area) {
    test::set_terrain(document, {{5, 5, 5}});
    // All three posts match the span, so the first one keeps its 5 only because of the work area.
    document.hf.set_work_area({1, 0, 2, 0});
    test::macro(R"(replace span "5 m" "5 m" with "1 m" "1 m")")(document);
    test::expect_posts(document.hf, {{5, 1, 1}});
}

TEST_F(replace_and_span, replace_dialog_reopens_with_the_last_values) {
    test::set_terrain(document, {{25, 100, 101}});
    user.expect("Replace Elevations", [](dialog_driver& dialog) {
        dialog.set("From", "0 m").set("From to", "100 m").set("With", "50 m").set("With to", "60 m").ok();
    });
    // The log gives the old span as m_from and the new one as m_to, each with its ends in the
    // order typed.
    EXPECT_THAT(log_of("filter.replace"),
                testing::EndsWith("replace_elevations_dialog::DoDataExchange(Closing)\n\tm_from[0] = 0 m\n"
                                  "\tm_from[1] = 100 m\n\tm_to[0] = 50 m\n\tm_to[1] = 60 m\n"));
    test::expect_posts(document.hf, {{52.5, 60, 101}});

    // The values outlast the dialog, and cancelling leaves the journal at the one edit from
    // before.
    user.expect("Replace Elevations", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("With to"), "60 m");
        dialog.cancel();
    });
    run("filter.replace");
    EXPECT_EQ(document.journal.count(), 1);
}

// The lowest and highest posts go to the ends of the new span and the rest in proportion: 30
// becomes (30 - 10) * 100 / 40 = 50. Ends in reverse order are sorted first. At half selection 30
// goes only half the way to 50, to 40. A flat area has no height to scale by, so it moves to the
// lower end and the upper one, 9, is not reached.
TEST_F(replace_and_span, span_stretches_the_range_onto_the_new_one) {
    const test::rows slope{{10, 30, 50}};
    expect_macros({
        {R"(span "0 m" "100 m")",
         slope,
         {{0, 50, 100}},
         "Span Heightfield",
         "Span heightfield so that 10 m to 50 m becomes 0 m to 100 m"},
        {R"(span "100 m" "0 m")", slope, {{0, 50, 100}}},
        {.lines = R"(span "0 m" "100 m")",
         .before = slope,
         .after = {{0, 40, 100}},
         .title = "Span Selection",
         .selection = {{full, half, full}}},
        // A flat area is only moved.
        {.lines = R"(span "5 m" "9 m")", .before = {{20, 20, 3}}, .after = {{5, 5, 3}}, .selection = {{full, full, 0}}},
    });
    expect_rejected({{R"(span "0 m")", "syntax error"}, {"span", "syntax error"}});
}

TEST_F(replace_and_span, span_of_a_flat_area_is_announced_and_limits_are_asked_about) {
    test::set_terrain(document, {{20, 20, 3}}, {{full, full, 0}});
    // The mask leaves out the 3, so the area shown is flat although the heightfield is not.
    user.expect("Set Elevation Span of Selected Area", [](dialog_driver& dialog) {
        EXPECT_TRUE(dialog.shows("The selected area currently spans elevations from\n20 m to 20 m."));
        dialog.set("From", "9 m").set("To", "5 m").ok();
    });
    const std::string log = log_of("filter.span");
    EXPECT_THAT(user.texts(), ElementsAre(testing::StartsWith("The selectedheightfield area is currently flat.")));
    EXPECT_THAT(log, testing::EndsWith("span_hf_dialog::DoDataExchange(Closing)\n\tm_emLow = 9 m\n\tm_emHi = 5 m\n"));
    // The posts take 5, the lower end, although it was typed second; the log and the description
    // keep the typed order.
    test::expect_posts(document.hf, {{5, 5, 3}});
    EXPECT_EQ(last_edit().description, "Span selection so that 20 m to 20 m becomes 9 m to 5 m");

    // With editing limits of 0 to 60 m, 80 m is beyond those alone. 5000 m is beyond the maximum
    // elevation as well, and then only the question about clipping is asked, not both.
    const std::pair<const char*, const char*> questions[] = {
        {"80 m", "The requested span is outside the current elevation editing limits.\n\nProceed anyway?"},
        {"5000 m",
         "The requested span is outside the current maximum elevation limits; clipping will occur.\n\n"
         "Proceed anyway?"}};
    for (const auto& [high, question] : questions) {
        // Each round needs its own terrain and an empty journal, because the round before ends
        // with an edit made.
        test::set_terrain(document, {{10, 30, 50}});
        document.hf.set_edit_limits({0, 60});
        user.clear();
        user.will_answer(answer::no);
        user.expect("Set Elevation Span of Selected Area",
                    [high = high](dialog_driver& dialog) { dialog.set("From", "10 m").set("To", high).ok(); });
        run("filter.span");
        EXPECT_THAT(user.texts(), ElementsAre(question));
        EXPECT_TRUE(document.journal.empty());

        // The same dialog is confirmed without typing anything, and a yes to the question lets the
        // span through as one edit.
        user.will_answer(answer::yes);
        user.expect_ok("Set Elevation Span of Selected Area");
        run("filter.span");
        EXPECT_EQ(document.journal.count(), 1) << high;
    }
}

// The refusal has the same words both ways: alone when the command is run from the menu, and
// inside an error that stops the macro at its line.
TEST_F(replace_and_span, both_refuse_a_floating_selection) {
    test::select_and_float(document, {2, 2, 5, 5});
    for (const char* id : {"filter.replace", "filter.span"}) {
        user.clear();
        run(id);
        EXPECT_THAT(user.texts(), ElementsAre(mesaform::floating_selection_refusal)) << id;
    }
    for (const char* line : {R"(span "0 m" "1 m")", R"(replace span "0 m" "1 m" with "2 m" "3 m")"}) {
        EXPECT_THAT(messages_of_macro(line),
                    ElementsAre(std::string("Error occurred: ") + mesaform::floating_selection_refusal,
                                "Macro execution stopped at line 1."))
            << line;
    }
    // Neither the two commands nor the two macro lines left an edit behind.
    EXPECT_TRUE(document.journal.empty());
}

}  // namespace
