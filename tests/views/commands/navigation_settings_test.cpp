// Navigate > Stay Above Ground and Navigation Options, and the navigation dialog's other use, for the defaults.
#include <gmock/gmock.h>

#include "document/doc.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/text_utilities.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "views/commands/flight_options_dialog.h"

namespace {

using namespace mesaform;
using testing::HasSubstr;
using testing::Not;

// What the command log received while `work` ran, with "\n" line ends.
template <class Work>
std::string logged_while(Work work) {
    // Each call gets its own scratch folder, so the returned text holds only what this one run of
    // the work logged.
    const test::scratch_folder folder;
    quorin::command_log().open(quorin::pathspec(folder.path("log")), "wb");
    work();
    // The log is closed before it is read, so that nothing still buffered is missing from the
    // returned text.
    quorin::command_log().close();
    return quorin::replace_all(folder.read("log"), "\r\n", "\n");
}

// The commands here act on the document alone, so the fixture opens no view.
class navigation_settings : public test::view_fixture {
protected:
    // Starting from a clean flag lets a test take is_modified() as proof that its own command
    // changed a saved setting.
    navigation_settings() { document.clear_modified(); }  // as if it had just been saved

    quorin::command_result run(std::string_view id) { return test::run_command(id, document); }
    bool is_checked(std::string_view id) {
        // The scope makes the document the current target while the state is asked. It needs a
        // name: an unnamed temporary would end at the semicolon, before the query on the next
        // line.
        const quorin::target_scope current(quorin::commands().targets(), document);
        return quorin::commands().state(id).checked;
    }
};

TEST_F(navigation_settings, stay_above_ground_refuses_a_negative_clearance_even_unticked_and_accepts_zero) {
    ASSERT_FALSE(document.is_modified());
    EXPECT_FALSE(is_checked("navigate.stay_above_ground"));
    user.expect("Stay Above Heightfield", [](test::dialog_driver& dialog) {
        EXPECT_FALSE(dialog.checked("Keep camera at least"));
        EXPECT_FALSE(dialog.enabled("Clearance")) << "the clearance follows the box";
        dialog.set("Keep camera at least", true);
        EXPECT_TRUE(dialog.enabled("Clearance"));
        dialog.set("Clearance", "-1 m");
        // A refusal leaves the dialog open, so a single opening can try one bad entry after
        // another.
        EXPECT_EQ(dialog.refusal(), "Clearance distance must be positive.");
        dialog.set("Clearance", "no height");
        // Text that is no elevation at all must also be refused, but the wording is left free
        // here.
        EXPECT_FALSE(dialog.refusal().empty());
        // Beyond what an elevation can hold.
        for (const char* typed :
             {"999999999999999999999999999999999999999999 px", "-999999999999999999999999999999999999999999 m"}) {
            // The huge negative entry gets the message about size and not the one about sign, so
            // the range is checked first.
            dialog.set("Clearance", typed);
            EXPECT_EQ(dialog.refusal(), "The elevation is too large for a heightfield.") << typed;
        }
        // The clearance is typed while the box is ticked, because unticking disables the field.
        // The bad value is refused all the same: validation does not depend on the box.
        dialog.set("Clearance", "-2 px").set("Keep camera at least", false);
        EXPECT_EQ(dialog.refusal(), "Clearance distance must be positive.");
        // Zero is the lowest clearance accepted, although the message speaks of positive
        // distances.
        dialog.set("Keep camera at least", true).set("Clearance", "0 m").ok();
    });
    // The expectation above has to be registered first, since the command shows its dialog while
    // it runs inside this call.
    const std::string log =
        logged_while([&] { EXPECT_EQ(run("navigate.stay_above_ground"), quorin::command_result::done); });
    EXPECT_TRUE(document.stay_above.active);
    EXPECT_EQ(document.stay_above.clearance.text, "0 m");
    EXPECT_EQ(document.stay_above.clearance.mapping, document.elevation_mapping()) << "still bound to the document";
    EXPECT_TRUE(document.is_modified()) << "a saved setting has changed";
    // The setting marks the document as modified without adding an undo step.
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_TRUE(is_checked("navigate.stay_above_ground"));
    // The clearance is logged as text with its unit: 0 px as the dialog opens, then 0 m as it was
    // typed when it closes.
    EXPECT_THAT(log, HasSubstr("keep_camera_above_ground_dialog::DoDataExchange(Opening)\n\tm_emElev = 0 px\n"
                               "\tm_bStayAbove = 0\n"));
    EXPECT_THAT(log, HasSubstr("keep_camera_above_ground_dialog::DoDataExchange(Closing)\n\tm_emElev = 0 m\n"
                               "\tm_bStayAbove = 1\n"));
}

TEST_F(navigation_settings, cancel_changes_nothing) {
    // Both dialogs are altered before they are cancelled, so a value that reached the document too
    // early would show up below.
    user.expect("Stay Above Heightfield",
                [](test::dialog_driver& dialog) { dialog.set("Keep camera at least", true).cancel(); });
    run("navigate.stay_above_ground");
    user.expect("Navigation Options", [](test::dialog_driver& dialog) { dialog.set("Linear", 5).cancel(); });
    run("navigate.navigation_options");
    EXPECT_FALSE(document.stay_above.active);
    EXPECT_EQ(document.nav_props.linear_speed, 1);
    EXPECT_FALSE(document.is_modified());
}

TEST_F(navigation_settings, the_documents_options_check_their_ranges_and_enable_the_wait_in_turn) {
    user.expect("Navigation Options", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.shows("These settings apply only to the \ncurrently active document."));
        EXPECT_TRUE(dialog.enabled("Wait") && dialog.enabled("Seconds"));
        // The boxes form a chain: Seconds needs Wait, and both need the drawing box. Unticking
        // Wait therefore leaves Wait itself enabled, while unticking the drawing box disables the
        // two together.
        dialog.set("Wait", false);
        EXPECT_TRUE(dialog.enabled("Wait"));
        EXPECT_FALSE(dialog.enabled("Seconds"));
        dialog.set("Wait", true).set("Draw the scene using its normal appearance", false);
        EXPECT_FALSE(dialog.enabled("Wait") || dialog.enabled("Seconds")) << "whatever Wait shows";

        // One value outside the range for each field: too high for Momentum and Rotational, too
        // low for Linear.
        const struct {
            const char* field;
            double value;
        } refused[] = {{"Momentum", 100.5}, {"Linear", 0.05}, {"Rotational", 10.5}};
        for (const auto& each : refused) {
            dialog.set(each.field, each.value);
            EXPECT_FALSE(dialog.refusal().empty()) << each.field << " " << each.value;
            // 1.0 is valid in all three fields, so the next refusal can only come from the next
            // field.
            dialog.set(each.field, 1.0);
        }
        // 100 for Momentum and 0.1 for Rotational must pass, which puts the refused 100.5 just
        // beyond an accepted value.
        dialog.set("Momentum", 100).set("Linear", 2.5).set("Rotational", 0.1).set("Auto", false).ok();
    });
    const std::string log =
        logged_while([&] { EXPECT_EQ(run("navigate.navigation_options"), quorin::command_result::done); });
    EXPECT_EQ(document.nav_props.inertia, 100);
    // 2.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(document.nav_props.linear_speed, 2.5f);
    EXPECT_FALSE(document.nav_props.automatic_speed);
    // The drawing box was unticked before the range checks and stays so until the dialog is
    // confirmed.
    EXPECT_FALSE(document.post_nav.draw_after);
    EXPECT_TRUE(document.is_modified());
    EXPECT_THAT(log, HasSubstr("CDocPrefsDlg closing:\n\tDraw after flying: FALSE\n\tAuto velocity: FALSE\n"
                               "\tLinear velocity: 2.5000\n\tRotational velocity: 0.1000\n\tInertia: 100.0000\n"));
    // With drawing switched off, the lines about the wait are left out of the log.
    EXPECT_THAT(log, Not(HasSubstr("Wait before drawing")));
}

TEST_F(navigation_settings, the_defaults_variant_names_itself_and_logs_the_wait) {
    object_flight_properties flight;
    post_flight_prefs after;
    // Differs from the 0.5 entered below, so the final value must have come from the dialog.
    after.wait_seconds = 2;
    user.expect("Default Navigation Options", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.shows("These settings apply only to \nnewly created documents and views."));
        dialog.set("Seconds", 0.5).ok();
    });
    // The dialog is built directly on the two structures, with no command or document between, and
    // a confirmed dialog writes its values back into them.
    const std::string log = logged_while(
        [&] { EXPECT_TRUE(flight_options_dialog(flight, after, flight_options_scope::defaults).confirmed()); });
    EXPECT_EQ(after.wait_seconds, 0.5f);
    // Drawing and waiting are both on here, so the two lines about the wait appear, indented one
    // tab deeper than the line they belong to.
    EXPECT_THAT(log, HasSubstr("flight_options_dialog closing:\n\tDraw after flying: TRUE\n"
                               "\t\tWait before drawing: TRUE\n\t\tSeconds to wait: 0.500\n\tAuto velocity: TRUE\n"));
}

}  // namespace
