// The motion, radial, zoom and Gaussian blurs: dialogs, macro keywords and what they refuse.
#include <algorithm>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "heightfield/filters/gaussian_blur.h"
#include "heightfield/filters/motion_blur.h"
#include "heightfield/filters/radial_blurs.h"
#include "settings/prefs.h"
#include "support/edits_fixture.h"

namespace {

using quorin::heightfield;
using test::dialog_driver;
using testing::ElementsAre;
using blurs = test::edits_fixture;

// The routines have tests of their own. These are about the values that reach them.
test::rows rough_after(const std::function<void(heightfield&)>& filter) {
    // Each call starts from a new grid with the same rough posts, so results can be compared with
    // each other. A filter that does nothing yields the unblurred ground.
    test::grid grid(24, 16, test::rough);
    filter(grid);
    return test::rows_of(grid);
}

// The posts expected in each case come from calling the filter directly. The macro line and then
// the dialog must both reproduce them, along with the title and description of the edit. Fields
// that a script leaves alone keep their defaults, such as the angle of 45 in the radial blur.
TEST_F(blurs, dialogs_and_keywords_make_the_same_edits) {
    const struct {
        const char* id;
        test::dialog_user::script typing;
        const char* log;
        const char* line;
        std::function<void(heightfield&)> filter;
        const char* title;  // of the dialog and of the edit
        const char* description;
    } cases[] = {
        {"filter.gaussian_blur", [](dialog_driver& d) { d.set("Strength", "3 m").ok(); },
         "gaussian_blur_dialog::DoDataExchange(Closing)\n\tm_gmKernelRadius = 3 m\n",
         "blur_gaussian kernel_radius (3 m)", [](heightfield& grid) { gaussian_blur(grid, 3); }, "Gaussian Blur",
         "Gaussian blur, strength = 3 m"},
        {"filter.motion_blur",
         [](dialog_driver& d) {
             // Counterclockwise is a negative angle to the macro and to the routine, -30.5, while
             // the dialog's log and the description keep 30.5 and give the direction apart.
             d.set("Angle", 30.5).set("Direction", "counterclockwise (left)").set("Distance", "4 m").ok();
         },
         "motion_blur_dialog::DoDataExchange(Closing)\n\tm_fAngle = 30.500000\n\tm_gmDistance = 4 m\n\tm_nDir = 1\n",
         "blur_motion distance (4 m) angle -30.5", [](heightfield& grid) { motion_blur(grid, -30.5, 4); },
         "Motion Blur", "Motion blur 4 m at 30.5° counterclockwise"},
        {"filter.radial_blur",
         [](dialog_driver& d) { d.set("Center", "30 px").set("Center north-south", "5 px").ok(); },
         "radial_blur_dialog::DoDataExchange(Closing)\n\tm_fAngle = 45.000000\n\tm_x = 30 px\n\tm_z = 5 px\n",
         "blur_radial at (30 px) (5 px) angle 45", [](heightfield& grid) { radial_blur(grid, 30, 5, 45); },
         "Radial Blur", "Radial blur 45° around (30 px, 5 px)"},
        {"filter.zoom_blur",
         [](dialog_driver& d) {
             // Percentages become factors on the way to the macro: 50 is 0.5, 1000 is 10 and a
             // quality of 25 is 0.25. The direct call to the routine takes that quality as 1 +
             // 0.25 = 1.25.
             d.set("Scale", 50).set("Scale to", 1000).set("Center", "9 px").set("Quality", 25).ok();
         },
         "zoom_blur_dialog::DoDataExchange(Closing)\n\tm_fScaleLoPct = 50.000\n\tm_fScaleHiPct = 1000.000\n\tm_x = 9 "
         "px\n\tm_z = 0 px\n",
         "blur_zoomed at (9 px) (0 px) scale_low 0.5 scale_high 10 quality 0.25",
         [](heightfield& grid) { zoom_blur(grid, 9, 0, 0.5, 10, 1.25); }, "Zoomed Blur",
         "Zoom blur, quality 25%, from 50 to 1,000% at (9 px, 0 px)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.id);
        const test::rows blurred = rough_after(each.filter);
        expect_macros({{each.line, rough_after([](heightfield&) {}), blurred, each.title, each.description}});

        // The document must hold the same ground that rough_after starts from, or the posts could
        // not match.
        test::make_rough(document);
        // The script has to be waiting before log_of runs the command, since the dialog opens
        // during that call.
        user.expect(each.title, each.typing);
        EXPECT_THAT(log_of(each.id), testing::EndsWith(each.log));
        test::expect_posts(document.hf, blurred);
        EXPECT_EQ(last_edit().description, each.description);
    }
}

// A value that would make no edit keeps the dialog open on its field, and is not remembered.
TEST_F(blurs, values_that_make_no_edit_are_refused_in_the_dialog) {
    // The macro reports the exception's own text, so the expected message is taken from a
    // default-constructed range_error.
    const std::string range_error = quorin::range_error().what();
    user.expect("Gaussian Blur", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.set("Strength", "0 px").refusal(), "Please enter a strength of at least one pixel.");
        EXPECT_TRUE(dialog.has_focus("Strength"));
        dialog.cancel();
    });
    user.expect("Motion Blur", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.set("Distance", "-1 px").refusal(), "Please enter a distance of zero or more.");
        dialog.cancel();
    });
    // The commands run in the order in which their dialogs were expected above.
    run("filter.gaussian_blur");
    run("filter.motion_blur");
    // The refused 0 px was never stored, so the default of 2 px is still there.
    EXPECT_EQ(mesaform::preferences().filters.gaussian_blur_radius.text, "2 px");
    EXPECT_NE(mesaform::preferences().filters.motion_blur.distance.text, "-1 px");

    expect_rejected({{"blur_motion distance (-1 px) angle 0", range_error}});
    // Neither the two cancelled dialogs nor the rejected macro may leave an edit behind.
    EXPECT_TRUE(document.journal.empty());
}

TEST_F(blurs, commands_refuse_flat_ground) {
    test::set_terrain(document, {{5, 5}, {5, 5}});
    for (const char* id : {"filter.gaussian_blur", "filter.motion_blur", "filter.radial_blur", "filter.zoom_blur"})
        run(id);
    // Equal posts leave nothing to blur, so each of the four commands gives this one message.
    EXPECT_EQ(user.texts(), std::vector<std::string>(4, "Blurring has no effect on a flat heightfield."));
}

TEST_F(blurs, absurd_numbers_in_a_macro_come_to_an_end) {
    for (const char* line :
         {"blur_zoomed at (1 px) (1 px) scale_low 0 scale_high 1e99 quality 1e9",
          "blur_radial at (2000000000 px) (1 px) angle 1e99", "blur_motion distance (2000000000 px) angle 1e99"}) {
        // The messages are not examined: a line may be refused or carried out. What counts is that
        // the call returns and that no post has become infinite or NaN.
        messages_of_macro(line);
        EXPECT_TRUE(std::ranges::all_of(document.hf.elevations(), [](float post) { return std::isfinite(post); }))
            << line;
    }
}

}  // namespace
