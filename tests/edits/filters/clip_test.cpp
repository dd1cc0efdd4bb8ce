// Clip: its keywords, its dialog, and a setting that cannot be read.
#include "settings/prefs.h"
#include "support/edits_fixture.h"

namespace {

using mesaform::preferences;
using test::dialog_driver;
using clip = test::edits_fixture;
using test::full;
using test::half;

TEST_F(clip, keywords) {
    const test::rows ground{{0, 30, 80}};
    // The two ends of a span may come in either order: 50 and 10 clip to 10 through 50, while the
    // description keeps the order typed. A half-selected post moves half the way, so 200 clipped
    // to 100 ends at 150.
    expect_macros({
        {"clip span (50 px) (10 px)",
         ground,
         {{10, 30, 50}},
         "Clip Heightfield",
         "Clip heightfield between 50 px to 10 px"},
        {"clip top (25 m)", ground, {{0, 25, 25}}, "", "Clip heightfield top to 25 m"},
        {"clip bottom (25 m)", ground, {{25, 30, 80}}, "", "Clip heightfield bottom to 25 m"},
        // Only the first of the three names counts.
        {"clip top (10 m) bottom (20 m)", ground, {{0, 10, 10}}},
        {"clip top (100 m)", {{200, 50}}, {{150, 50}}, "", "", {{half, full}}},
    });
    // Without any of its keywords the command finds no argument, whereas a span with one value is
    // a syntax error.
    expect_rejected({{"clip", "argument not found"}, {"clip span (1 m)", "syntax error"}});
}

TEST_F(clip, dialog) {
    test::set_terrain(document, {{0, 30, 80}});
    user.expect("Clip Heightfield", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Clip the"), "bottom");
        EXPECT_EQ(dialog.text("Low"), "0 px");
        EXPECT_FALSE(dialog.visible("High"));
        EXPECT_TRUE(dialog.shows("The heightfield currently spans height values from\n0 m to 80 m."));
        dialog.set("Clip the", "bottom and top");
        EXPECT_TRUE(dialog.visible("High"));
        // The limits go in the wrong way round. The log and the description keep them as typed,
        // but the posts are clipped to 10 through 60.
        dialog.set("Low", "60 m").set("High", "10 m").ok();
    });
    EXPECT_THAT(
        log_of("filter.clip"),
        testing::EndsWith(
            "hf_clip_dialog::DoDataExchange(Closing)\n\tm_em[0] = 60 m\n\tm_em[1] = 10 m\n\tm_eCliptype = 2\n"));
    test::expect_posts(document.hf, {{10, 30, 60}});
    EXPECT_EQ(last_edit().description, "Clip heightfield between 60 m to 10 m");
    EXPECT_EQ(preferences().filters.clip.type, quorin::clip_mode::between);
}

TEST_F(clip, a_setting_that_cannot_be_read_is_refused_on_its_field_and_makes_no_edit) {
    user.expect("Clip Heightfield", [](dialog_driver& dialog) {
        // The limit for the top is typed into Low as well, so the refusal must put the focus
        // there.
        EXPECT_EQ(dialog.set("Clip the", "top").set("Low", "12 parsecs").refusal(), "Unknown unit label");
        EXPECT_TRUE(dialog.has_focus("Low"));
        dialog.cancel();
    });
    run("filter.clip");
    // The text that could not be read must not become the default of the next dialog.
    EXPECT_NE(preferences().filters.clip.low.text, "12 parsecs");
    EXPECT_TRUE(document.journal.empty());
}

}  // namespace
