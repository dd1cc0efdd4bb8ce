// The option dialogs of the USGS DEM and CDED exports.
#include <gmock/gmock.h>

#include "formats/builtin/usgsdem_format.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/text_utilities.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using test::dialog_driver;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

struct usgsdem_dialogs : testing::Test {
    // Keeps the command log open on a scratch file just for the length of the edit, and closes it
    // before the read so that all of its text is in the file. Line ends become plain newlines, so
    // expectations can span several lines. The edit has to be accepted: a cancelled dialog fails
    // the test here.
    std::string logged(const std::function<bool()>& edit) {
        command_log().open(pathspec(folder.path("log")), "wb");
        EXPECT_TRUE(edit());
        command_log().close();
        return replace_all(folder.read("log"), "\r\n", "\n");
    }

    test::dialog_user user;
    test::scratch_folder folder;
};

TEST_F(usgsdem_dialogs, usgs_options_with_a_template_that_the_box_enables) {
    // An empty file will do, since the test compares the path and not the contents.
    const std::string template_path = folder.write("model.dem", "");
    usgsdem_write_params params;
    user.expect("USGS DEM Export Options", [&](dialog_driver& dialog) {
        EXPECT_FALSE(dialog.checked("Template"));
        EXPECT_FALSE(dialog.enabled("Template path"));
        EXPECT_FALSE(dialog.enabled("Browse"));
        EXPECT_THAT(
            dialog.entries("Process code"),
            ElementsAre("1 - Autocorrelation resample bilinear", "2 - Manual profile gridem",
                        "3 - DLG/hypsography CTOG", "4 - Interp from photogrammetric", "5 - DLG/hypsography linetrace",
                        "6 - DLG/hypsography CPS-3", "7 - Electronic imaging"));
        EXPECT_EQ(dialog.text("Process code"), "7 - Electronic imaging");
        EXPECT_EQ(dialog.text("Z resolution"), "1");

        dialog.set("Template", true);
        EXPECT_TRUE(dialog.enabled("Template path"));
        dialog.press("Browse");
        EXPECT_EQ(dialog.text("Template path"), template_path);
        EXPECT_TRUE(dialog.has_focus("Template path"));

        // One character over the limit, to pin the boundary: 62 is refused, and the 61 set next
        // stays and reaches the params.
        dialog.set("Producer", std::string(62, 'p'));
        EXPECT_EQ(dialog.refusal(), "Please enter no more than 61 characters.");
        dialog.set("Producer", std::string(61, 'p')).set("Origin code", "QH-123");
        EXPECT_EQ(dialog.refusal(), "Please enter no more than 5 characters.");
        dialog.set("Origin code", "QH-12").set("Process code", "2 - Manual profile gridem");
        // 200 and 0.005 fall outside the two ends of the range. Each refusal leaves the dialog
        // open, so the script can correct the value and go on to OK.
        dialog.set("Z resolution", 200);
        EXPECT_EQ(dialog.refusal(), "Please enter a number from 0.01 to 100.");
        dialog.set("Z resolution", 0.005);
        EXPECT_EQ(dialog.refusal(), "Please enter a number from 0.01 to 100.");
        dialog.set("Z resolution", 0.5).ok();
    });
    // The answer to Browse can be queued after the script, because the button is pressed only once
    // edit runs below.
    user.expect_file(template_path);
    const std::string log = logged([&] { return params.edit(nullptr); });
    EXPECT_THAT(log, HasSubstr("usgsdem_export_dialog::DoDataExchange(Opening)\n"));
    EXPECT_THAT(log, HasSubstr("usgsdem_export_dialog::DoDataExchange(Closing)\n"));
    EXPECT_THAT(log, HasSubstr("\tz resolution = 0.50\n"));
    EXPECT_THAT(log, HasSubstr("\torigin code = QH-12\n"));

    EXPECT_TRUE(params.uses_template);
    EXPECT_EQ(params.template_path, template_path);
    EXPECT_EQ(params.producer, std::string(61, 'p'));
    EXPECT_EQ(params.origin_code, "QH-12");
    // The params hold the zero-based place in the list, not the number in the entry's text: "2 -
    // Manual profile gridem" is the second entry, so 1.
    EXPECT_EQ(params.process_code, 1);
    EXPECT_EQ(params.z_resolution, 0.5F);

    // Unticked, the path stays but is not used.
    user.expect("USGS DEM Export Options", [](dialog_driver& dialog) {
        EXPECT_TRUE(dialog.enabled("Browse"));
        dialog.set("Template", false);
        EXPECT_FALSE(dialog.enabled("Template path"));
        EXPECT_FALSE(dialog.enabled("Browse"));
        dialog.ok();
    });
    EXPECT_TRUE(params.edit(nullptr));
    EXPECT_FALSE(params.uses_template);
    EXPECT_EQ(params.template_path, template_path);

    // Both fields are changed before the cancel, so a dialog that wrote to the params early would
    // show up in the checks below.
    user.expect("USGS DEM Export Options",
                [](dialog_driver& dialog) { dialog.set("Producer", "someone else").set("Z resolution", 2).cancel(); });
    EXPECT_FALSE(params.edit(nullptr));
    EXPECT_EQ(params.producer, std::string(61, 'p'));
    EXPECT_EQ(params.z_resolution, 0.5F);
}

TEST_F(usgsdem_dialogs, cded_options_add_the_corner_and_the_resampling) {
    cded50k_write_params params;
    user.expect("CDED 50K Export Options", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Process code"), "7 - Electronic imaging");
        EXPECT_FALSE(dialog.enabled("Template path"));
        EXPECT_EQ(dialog.text("Longitude"), "");
        EXPECT_EQ(dialog.text("Latitude"), "");
        EXPECT_THAT(dialog.entries("Resampling"),
                    ElementsAre("Nearest neighbour", "Bilinear", "Bicubic", "Cubic spline"));
        EXPECT_EQ(dialog.text("Resampling"), "Bicubic");

        // The longitude is valid, so the refusal can come only from the 32 characters of the
        // latitude, one over the limit.
        dialog.set("Longitude", "123w").set("Latitude", std::string(32, '4'));
        EXPECT_EQ(dialog.refusal(), "Please enter no more than 31 characters.");
        dialog.set("Latitude", "46n").set("Resampling", "Cubic spline").set("Z resolution", 0.25).ok();
    });
    const std::string log = logged([&] { return params.edit(nullptr); });
    EXPECT_THAT(log, HasSubstr("cded50k_export_dialog::DoDataExchange(Closing)\n"));
    EXPECT_THAT(log, HasSubstr("\tlongitude = 123w\n\tlatitude = 46n\n"));
    EXPECT_EQ(params.longitude, "123w");
    EXPECT_EQ(params.latitude, "46n");
    // A zero-based index again: "Cubic spline" is the last of four entries, so 3.
    EXPECT_EQ(params.resampling, 3);
    EXPECT_EQ(params.z_resolution, 0.25F);
    // Fields left empty still get their line, with nothing after the colon, and the two indexes
    // are written as their entries' texts.
    EXPECT_EQ(params.description(),
              "Uses template: no\nTemplate: \nProducer: \nOrigin code: \nProcess code: 7 - Electronic imaging\n"
              "Z resolution: 0.25\nLongitude: 123w\nLatitude: 46n\nResampling: Cubic spline\n");

    user.expect_cancel("CDED 50K Export Options");
    EXPECT_FALSE(params.edit(nullptr));
    EXPECT_EQ(params.resampling, 3);
}

}  // namespace
}  // namespace quorin
