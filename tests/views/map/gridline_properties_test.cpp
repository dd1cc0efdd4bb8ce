// Navigate > Gridlines and its Add Allowable Gridline Spacing dialog.
#include <gmock/gmock.h>

#include "document/doc.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/text_utilities.h"
#include "georef/measures/ground_measure.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "ui/controls/significant_digits_wnd.h"
#include "views/map/map_commands.h"

namespace {

using namespace mesaform;
using testing::ElementsAre;
using testing::HasSubstr;

class gridline_properties : public test::view_fixture {
protected:
    gridline_properties() {
        // The command table outlasts a single fixture, so the commands are added just when they
        // are not there yet.
        if (!quorin::commands().contains("navigate.gridlines")) add_gridline_commands(quorin::commands());
        document.clear_modified();  // as if it had just been saved
    }

    quorin::command_result run() { return test::run_command("navigate.gridlines", document); }

    // Queues the answer to one Add dialog. When a refusal is expected, its text is checked and the
    // dialog cancelled, as it would otherwise stay open. The strings are captured by value because
    // the handler runs after this function has returned.
    void expect_spacing(std::string typed, std::string refusal = {}) {
        user.expect("Add Allowable Gridline Spacing", [typed, refusal](test::dialog_driver& dialog) {
            dialog.set("Spacing", typed);
            if (refusal.empty()) return dialog.ok();
            EXPECT_EQ(dialog.refusal(), refusal);
            dialog.cancel();
        });
    }
};

TEST_F(gridline_properties, spacings_are_added_one_term_at_a_time_and_stored_sorted) {
    document.gridlines.spacings = {"5 m"};
    // Queued first, because this dialog opens first. Its six presses of Add then use up the six
    // answers queued below, in their order; two of those are refused.
    user.expect("Gridline Properties", [](test::dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Allowed spacings"), ElementsAre("5 m"));
        for (int i = 0; i < 6; ++i) dialog.press("Add");
        EXPECT_THAT(dialog.entries("Allowed spacings"), ElementsAre("5 m", "100 m", "10 m", "50 m", "1500 m"))
            << "in the order of adding, until OK";
        EXPECT_EQ(dialog.text("Allowed spacings"), "1500 m") << "the new one is chosen";
        dialog.ok();
    });
    expect_spacing("100 m");
    expect_spacing("10 m");
    expect_spacing("50 m");
    // Two terms are refused although they add up to the 1500 m that is accepted later as one.
    expect_spacing("1 km 500 m", "Please specify only one value (e.g., \"1 km 500m\" is not allowed).");
    expect_spacing("  ", "Please specify a measurement.");
    expect_spacing("1500 m");
    EXPECT_EQ(run(), quorin::command_result::done);
    // Sorted by length: as text, 10 m and 100 m would come before 5 m.
    EXPECT_THAT(document.gridlines.spacings, ElementsAre("5 m", "10 m", "50 m", "100 m", "1500 m"));
    EXPECT_TRUE(document.is_modified());
}

TEST_F(gridline_properties, the_list_holds_one_spacing_at_least_and_ninety_nine_at_most) {
    // One short of the limit, so a single addition reaches 99 and disables Add. The 99 removals
    // then empty the list, which disables Remove and brings the refusal.
    document.gridlines.spacings.assign(98, "1 m");
    user.expect("Gridline Properties", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.enabled("Add"));
        dialog.press("Add");
        EXPECT_FALSE(dialog.enabled("Add"));
        EXPECT_EQ(dialog.entries("Allowed spacings").size(), 99U);
        for (int i = 0; i < 99; ++i) dialog.press("Remove");
        EXPECT_FALSE(dialog.enabled("Remove"));
        EXPECT_TRUE(dialog.enabled("Add"));
        EXPECT_EQ(dialog.refusal(), "Define at least one spacing.");
        dialog.cancel();
    });
    expect_spacing("2 m");
    run();
    // Cancelling leaves the document's list as it was, in spite of the changes made in the dialog.
    EXPECT_EQ(document.gridlines.spacings.size(), 98U);
    EXPECT_FALSE(document.is_modified());
}

TEST_F(gridline_properties, removing_chooses_the_next_spacing_or_else_the_last) {
    document.gridlines.spacings = {"1 m", "2 m", "3 m"};
    user.expect("Gridline Properties", [](test::dialog_driver& dialog) {
        // 2 m goes and 3 m, the next one, is chosen. That is now the last in the list, so removing
        // it moves the choice back to 1 m.
        dialog.set("Allowed spacings", "2 m").press("Remove");
        EXPECT_EQ(dialog.text("Allowed spacings"), "3 m");
        dialog.press("Remove");
        EXPECT_EQ(dialog.text("Allowed spacings"), "1 m");
        dialog.ok();
    });
    run();
    EXPECT_THAT(document.gridlines.spacings, ElementsAre("1 m"));
}

TEST_F(gridline_properties, an_origin_off_the_heightfield_moves_to_the_northwest_corner_and_is_shown_once) {
    std::string shown_x;
    std::string shown_z;
    user.expect("Gridline Properties", [&](test::dialog_driver& dialog) {
        dialog.set("Origin X", "500 m").set("Origin Z", "10 m");
        // The refusal has put the corner into both fields, so the OK that follows goes through.
        // The fields are read in between, to compare them with what is stored.
        EXPECT_EQ(dialog.refusal(), "The origin is not over the heightfield, so it was reset to the northwest corner.");
        shown_x = dialog.text("Origin X");
        shown_z = dialog.text("Origin Z");
        dialog.ok();
    });
    run();
    EXPECT_EQ(document.gridlines.origin_x, shown_x);
    EXPECT_EQ(document.gridlines.origin_z, shown_z);
    // The fields hold text in the document's coordinate system. Turned back into pixel positions,
    // the northwest corner is 0 on both axes.
    const ground_measure x(shown_x, document.coordsys());
    const ground_measure z(shown_z, document.coordsys());
    EXPECT_NEAR(x.to_pixel_position(quorin::ground_axis::x), 0, 1e-9);
    EXPECT_NEAR(z.to_pixel_position(quorin::ground_axis::z), 0, 1e-9);
}

TEST_F(gridline_properties, an_origin_that_is_no_measure_keeps_the_dialog_open) {
    user.expect("Gridline Properties", [](test::dialog_driver& dialog) {
        for (const char* field : {"Origin X", "Origin Z"}) {
            for (const char* typed : {"12 parsecs of fog", ""}) {
                dialog.set(field, typed);
                EXPECT_FALSE(dialog.refusal().empty()) << field << " \"" << typed << '"';
                EXPECT_TRUE(dialog.has_focus(field));
                // A good value goes back in, so the next refusal and the focus belong to the next
                // text tried.
                dialog.set(field, "1 m");
            }
        }
        dialog.cancel();
    });
    run();
    EXPECT_FALSE(document.is_modified());
}

TEST_F(gridline_properties, ok_without_a_change_sends_nothing_and_a_change_never_clears_the_modified_mark) {
    // Listens to the gridlines for the whole test. An OK without a change sends nothing, and the
    // two settings changed further down arrive as one event.
    test::event_recorder events(document.gridlines);
    user.expect_ok("Gridline Properties");
    run();
    EXPECT_TRUE(events.codes.empty());
    EXPECT_FALSE(document.is_modified());

    document.mark_changed();
    user.expect("Gridline Properties", [](test::dialog_driver& dialog) {
        dialog.set("Minimum spacing", 2001);
        EXPECT_FALSE(dialog.refusal().empty());
        dialog.set("Minimum spacing", 40).set("Show thousands separator", true).ok();
    });
    run();
    EXPECT_EQ(document.gridlines.min_device_spacing, 40);
    EXPECT_TRUE(document.gridlines.thousands_separator);
    EXPECT_EQ(events.codes.size(), 1U);
    EXPECT_TRUE(document.is_modified());
}

TEST_F(gridline_properties, the_enlarged_digits_come_from_the_strip_and_are_logged) {
    const test::scratch_folder folder;
    quorin::command_log().open(quorin::pathspec(folder.path("log")), "wb");
    user.expect("Gridline Properties", [](test::dialog_driver& dialog) {
        auto& digits = dynamic_cast<quorin::significant_digits_wnd&>(dialog.control("Significant digits"));
        dialog.set("Enlarge caption digits", true);
        // Pressing on cell 2 and releasing on cell 9 marks the range from one to the other, which
        // OK stores as sig_low and sig_high.
        test::send_press(digits, digits.cell_rect(2).center());
        test::send_release(digits, digits.cell_rect(9).center());
        EXPECT_EQ(digits.low, 2);
        EXPECT_EQ(digits.high, 9);
        dialog.ok();
    });
    run();
    // Closed before it is read, so that nothing still in a buffer is missing from the file.
    quorin::command_log().close();
    EXPECT_EQ(document.gridlines.sig_low, 2U);
    EXPECT_EQ(document.gridlines.sig_high, 9U);
    EXPECT_TRUE(document.gridlines.has_significant);
    // Line ends are brought to a plain line feed, so the expected text can be written with one
    // form.
    const std::string log = quorin::replace_all(folder.read("log"), "\r\n", "\n");
    EXPECT_THAT(log, HasSubstr("gridline_properties_dialog::DoDataExchange(Closing)\n\tm_strOriginX = " +
                               document.gridlines.origin_x + "\n\tm_strOriginZ = " + document.gridlines.origin_z +
                               "\n\tm_nMinDevSpacing = 96\n\tm_bHasSignificant = yes\n"));
}

}  // namespace
