// The question of what the numbers of a pasted text stand for.
#include "views/map/paste_text_elevations_dialog.h"

#include <gmock/gmock.h>

#include "document/doc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace {

using namespace mesaform;

// Both variables go in by reference and carry the result out. OK writes them; a cancel leaves as
// an exception, before either is written. Each handler has to be registered before the call that
// opens the dialog, since that call does not return until the dialog closes.
TEST(paste_text_elevations, ok_takes_both_values_and_cancel_neither) {
    const doc document;
    test::dialog_user user;
    const test::scratch_folder folder;
    double text_elevation = 1;
    elev_measure elevation("100 px", document.elevation_mapping());

    quorin::command_log().open(folder.path("log"), "wb");
    user.expect("Paste Text Elevations", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Text elevation"), "1");
        EXPECT_EQ(dialog.text("Elevation"), "100 px");
        // One value lies half a unit above the largest accepted one, 5000, which is set below and
        // passes. Both refusals must name that limit.
        for (const char* refused : {"0.5", "5000.5"}) {
            dialog.set("Text elevation", refused);
            EXPECT_THAT(dialog.refusal(), testing::HasSubstr("5000")) << refused;
        }
        // A unit that no table has is refused by the field itself, in the unit reader's words.
        dialog.set("Text elevation", 5000).set("Elevation", "12 bananas");
        EXPECT_EQ(dialog.refusal(), "Unknown unit label");
        dialog.set("Elevation", "30 m").ok();
    });
    ask_text_elevation_mapping(text_elevation, elevation);
    // Closed before it is read, so that what was written is in the file.
    quorin::command_log().close();
    EXPECT_EQ(text_elevation, 5000);
    EXPECT_EQ(elevation.text, "30 m");
    EXPECT_EQ(elevation.mapping, document.elevation_mapping());
    EXPECT_THAT(folder.read("log"), testing::EndsWith("paste_text_elevations_dialog::DoDataExchange(Closing)\r\n"
                                                      "\tm_dTextElev = 5000.000000\r\n"));

    // The second round starts from what OK left, 5000, so values that leaked out of a cancelled
    // dialog would show as 2 and "1 m".
    user.expect("Paste Text Elevations", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Text elevation"), "5000");
        dialog.set("Text elevation", 2).set("Elevation", "1 m").cancel();
    });
    EXPECT_THROW(ask_text_elevation_mapping(text_elevation, elevation), quorin::dialog_cancelled);
    EXPECT_EQ(text_elevation, 5000);
    EXPECT_EQ(elevation.text, "30 m");
}

}  // namespace
