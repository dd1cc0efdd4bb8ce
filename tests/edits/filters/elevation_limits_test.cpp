// The elevation limits: fitting a heightfield into them, and their dialog.
#include "support/edits_fixture.h"

namespace {

using mesaform::doc;
using test::dialog_driver;
using elevation_limits = test::edits_fixture;
using test::full;
// Each label serves twice: setting() switches on the option with this text, and a table row uses
// it to name the fit it expects.
constexpr char scale[] = "Scale it";
constexpr char clip[] = "Clip the heightfield to make it fit";

// The defaults are the values the dialog opens with, so a case names just the limits it changes.
// Designated initializers must keep the order of declaration: max, emax, emin, min.
struct new_limits {
    const char* max = "4096 px";
    const char* emax = "4096 px";
    const char* emin = "-4096 px";
    const char* min = "-4096 px";
};

test::dialog_user::script typing(const new_limits& limits) {
    // The copy made by [=] matters: the script runs later, when the struct behind the reference
    // may be gone.
    return [=](dialog_driver& dialog) {
        dialog.set("Max. elevation", limits.max)
            .set("Max. editing elevation", limits.emax)
            .set("Min. editing elevation", limits.emin)
            .set("Min. elevation", limits.min);
    };
}

// Sets the limits through the command, and answers the question of the fit when `fit` is not empty.
test::doc_step setting(test::dialog_user& user, const new_limits& limits, const char* fit = "") {
    // The answers are queued before the command starts, because the dialogs come up while it runs.
    // They are queued anew on each run, so one step can be played on several documents; user is
    // held by reference and must outlive the step.
    return [&user, limits, fit](doc& document) {
        user.expect("Elevation Limits", [limits](dialog_driver& dialog) {
            typing(limits)(dialog);
            dialog.ok();
        });
        if (*fit) user.expect("Clip or Scale?", [fit](dialog_driver& dialog) { dialog.set(fit, true).ok(); });
        EXPECT_EQ(test::run_command("edit.elevation_limits", document), quorin::command_result::done);
    };
}

// Scaling maps the span of the posts linearly onto the part of it that lies within the limits.
// Posts from -50 to 50 with a minimum of 0 get the span 0 to 50, so v becomes (v + 50) / 2 and 0
// turns into 25, where clipping leaves it at 0.
TEST_F(elevation_limits, a_heightfield_beyond_them_is_clipped_or_scaled_whole) {
    const struct {
        test::rows before;
        new_limits limits;
        const char* fit;
        test::rows after;
    } cases[] = {
        {{{0, 50, 200}}, {.max = "100 px", .emax = "100 px"}, scale, {{0, 25, 100}}},
        {{{0, 50, 200}}, {.max = "100 px", .emax = "100 px"}, clip, {{0, 50, 100}}},
        // Neither the editing limits nor the work area nor the selection hold the fit back.
        {{{0, 50, 200}}, {.max = "100 px", .emax = "20 px", .emin = "10 px"}, scale, {{0, 25, 100}}},
        {{{-50, 0, 50}}, {.emin = "0 px", .min = "0 px"}, scale, {{0, 25, 50}}},
        {{{-50, 0, 50}}, {.emin = "0 px", .min = "0 px"}, clip, {{0, 0, 50}}},
        {{{-50, 0, 50}}, {.max = "7 px", .emax = "7 px", .emin = "7 px", .min = "7 px"}, scale, {{7, 7, 7}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.fit + std::string(" to ") + each.limits.max);
        const test::doc_step set_up = [&](doc& fresh) {
            test::set_terrain(fresh, each.before, {{0, full, 0}});
            fresh.hf.set_work_area({1, 0, 1, 0});
            fresh.clear_undo_buffer();
        };
        set_up(document);
        setting(user, each.limits, each.fit)(document);
        test::expect_posts(document.hf, each.after);
        // std::stof stops at the unit, so "100 px" gives 100.
        EXPECT_EQ(document.hf.limits().max, std::stof(each.limits.max));
        EXPECT_EQ(last_edit().title, "Set Elevation Limits");
        test::expect_exact_undo({setting(user, each.limits, each.fit)}, set_up);
    }
    // This belongs to the last row of the table, with its four limits of 7 px; a row added after
    // it changes the expected text.
    EXPECT_EQ(last_edit().description, "Set elevation limits to 7 px - 7 px, 7 px - 7 px");
}

TEST_F(elevation_limits, wider_limits_ask_nothing_and_are_undone_alone) {
    test::set_terrain(document, {{0, 50, 200}});
    const new_limits wider{.max = "5000 px", .emax = "300 px", .emin = "-10 px"};
    // The posts span 0 to 200, inside both pairs of limits, so no fit is passed and no second
    // question is expected.
    setting(user, wider)(document);
    test::expect_posts(document.hf, {{0, 50, 200}});
    EXPECT_EQ(document.elev_limits.emax.text, "300 px");
    EXPECT_EQ(document.hf.edit_limits().min, -10);
    test::expect_exact_undo({setting(user, wider), setting(user, {.max = "6000 px"})});

    // What is written afterwards keeps to them.
    setting(user, {.max = "250 px", .emax = "250 px"})(document);
    // 0 and 50 rise by the full 100, while 200 would reach 300 and stops at the maximum of 250.
    test::macro("elevate by (100 px)")(document);
    test::expect_posts(document.hf, {{100, 150, 250}});
}

// The first row breaks two rules, as its editing minimum of 10 also lies below its minimum of 20;
// its message shows that the outer pair is checked first. Equal limits pass, as the four times 7
// px above do.
TEST_F(elevation_limits, dialog_checks_the_order_of_the_four) {
    const struct {
        new_limits limits;
        const char* refusal;
    } cases[] = {
        {{.max = "10 px", .emax = "10 px", .emin = "10 px", .min = "20 px"},
         "Minimum elevation must be below maximum elevation."},
        {{.emax = "0 px", .emin = "10 px"}, "Minimum editing elevation must be below maximum editing elevation."},
        {{.emin = "-5000 px"}, "Minimum editing elevation is too low."},
        {{.emax = "5000 px"}, "Maximum editing elevation is too high."},
    };
    for (const auto& each : cases) {
        user.expect("Elevation Limits", [&](dialog_driver& dialog) {
            typing(each.limits)(dialog);
            EXPECT_EQ(dialog.refusal(), each.refusal);
            dialog.cancel();
        });
        run("edit.elevation_limits");
    }
    EXPECT_TRUE(document.journal.empty());
}

TEST_F(elevation_limits, command_log_and_a_cancelled_fit) {
    test::set_terrain(document, {{0, 50, 200}});
    user.expect("Elevation Limits", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Volume floor"), "0 px");
        EXPECT_TRUE(dialog.checked("Relatively beneath bottom of heightfield span"));
        typing({.max = "50 px", .emax = "50 px", .emin = "50 px", .min = "50 px"})(dialog);
        dialog.ok();
    });
    user.expect("Clip or Scale?", [](dialog_driver& dialog) {
        EXPECT_TRUE(dialog.checked(clip));
        EXPECT_TRUE(dialog.shows("The heightfield span extends beyond the elevation limits you have chosen."));
        dialog.set(scale, true).ok();
    });
    const std::string log = log_of("edit.elevation_limits");
    EXPECT_THAT(log, testing::StartsWith("elevation_limits_dialog::DoDataExchange(Opening)\n\tm_mstrElevMax = 4096 "
                                         "px\n\tm_mstrElevMin = -4096 px\n\tm_mstrElevEditMax = 4096 "
                                         "px\n\tm_mstrElevEditMin = -4096 px\n"));
    EXPECT_THAT(log, testing::EndsWith("elevation_limits_dialog::DoDataExchange(Closing)\n\tm_mstrElevMax = 50 "
                                       "px\n\tm_mstrElevMin = 50 px\n\tm_mstrElevEditMax = 50 px\n\tm_mstrElevEditMin "
                                       "= 50 px\nclip_or_scale_dialog closing:\n\tClip = 0\n"));
    test::expect_posts(document.hf, {{50, 50, 50}});

    user.expect("Elevation Limits", [](dialog_driver& dialog) {
        typing({.emin = "-1 px", .min = "-1 px"})(dialog);
        dialog.ok();
    });
    user.expect_cancel("Clip or Scale?");
    // The first half left a minimum of 50 px and an edit behind. The checks below expect -4096 px
    // and an empty journal, so they depend on this call starting the document afresh as well as on
    // the cancel.
    test::set_terrain(document, {{-50, 50}});
    run("edit.elevation_limits");
    EXPECT_TRUE(document.journal.empty());
    EXPECT_EQ(document.elev_limits.min.text, "-4096 px");
}

}  // namespace
