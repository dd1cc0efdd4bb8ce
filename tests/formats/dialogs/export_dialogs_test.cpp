// The option dialogs of the TGA and bitmap exports.
#include <gmock/gmock.h>

#include "formats/builtin/tga_hf_format.h"
#include "formats/dialogs/image_as_hf_export_dialog.h"
#include "foundation/logging/command_log.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using test::dialog_driver;
using testing::ElementsAre;

// Drives the export dialogs by script. A test first tells user.expect the title of the coming
// dialog and what to do in it, then makes the call that opens the dialog and so runs the script.
// After a refusal the dialog stays open, and the script can correct its entries and confirm. What
// the dialog wrote into the parameters is checked once the call has returned.
constexpr const char* refusal_text =
    "Please specify a valid elevation range, or choose a quality that has greater precision.";

struct export_dialogs : testing::Test {
    test::dialog_user user;
    test::scratch_folder folder;
};

TEST_F(export_dialogs, targa_options_keep_the_span_within_the_levels_of_the_quality) {
    // The defaults are 15 bits without compression, which the dialog shows with a span up to 2^15
    // - 1 = 32767.
    TGA_hf_write_params params;
    user.expect("TGA Elevation Export Options", [](dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Quality"),
                    ElementsAre("8 bpp (256 levels)", "15 bpp (32,768 levels)", "24 bpp (16 million levels)"));
        EXPECT_EQ(dialog.text("Quality"), "15 bpp (32,768 levels)");
        EXPECT_EQ(dialog.text("Span to"), "32767");
        // 8 bits have the levels 0 to 255, so 300 is out of reach.
        dialog.set("Quality", "8 bpp (256 levels)").set("Span", 0).set("Span to", 300);
        EXPECT_EQ(dialog.refusal(), refusal_text);
        dialog.set("Span", 255).set("Span to", 10);  // taken the other way round
        dialog.set("Use RLE compression", true).set("Orient scanlines bottom-up", true).ok();
    });
    // Opened before the dialog, so that its exchanges are logged, and closed again before the file
    // is read.
    command_log().open(folder.path("log"), "wb");
    EXPECT_TRUE(params.edit(nullptr));
    command_log().close();
    // The ends are swapped into order, and both count: 255 - 10 + 1 = 246 levels.
    EXPECT_EQ(params.description(),
              "Quality: 8 bpp\nSpan: 10 to 255 (246 levels)\nCompressed: yes\nScanline order: bottom-up\n");
    // The opening entries show the defaults and the closing ones the confirmed values, the general
    // part ahead of the TGA part both times. There is one closing pair, so the refused attempt
    // leaves no entry.
    EXPECT_EQ(folder.read("log"),
              "image_as_hf_export_dialog::DoDataExchange(Opening)\r\n\tbpp = 15\r\n"
              "TGA_hf_export_dialog::DoDataExchange(Opening)\r\n\tcompressed = FALSE\r\n\tbottom up = FALSE\r\n"
              "image_as_hf_export_dialog::DoDataExchange(Closing)\r\n\tbpp = 8\r\n"
              "TGA_hf_export_dialog::DoDataExchange(Closing)\r\n\tcompressed = TRUE\r\n\tbottom up = TRUE\r\n");

    user.expect_cancel("TGA Elevation Export Options");
    EXPECT_FALSE(params.edit(nullptr));
    // Still true from the first dialog: cancelling leaves the parameters as they were.
    EXPECT_TRUE(params.compressed);
}

TEST_F(export_dialogs, bitmap_options_show_an_offered_depth_whatever_the_preset) {
    // 16 is not offered, and the 8 below it is shown rather than the 24 above it. A preset that is
    // offered, like the 24 further down, is shown as it is.
    EXPECT_EQ(image_as_hf_export_dialog::shown_depth(std::vector{8, 24}, 16), 8);
    EXPECT_EQ(image_as_hf_export_dialog::shown_depth(std::vector{24, 8}, 4), 8);  // none is lower: the first one
    EXPECT_EQ(image_as_hf_export_dialog::shown_depth(std::vector{8, 16, 24}, 24), 24);

    // One bit holds the levels 0 and 1, whatever span was typed.
    hf_write_params params;
    params.bits_per_sample = 16;
    // The top level of 16 bits, which is too high for the 8 bits that the dialog falls back to.
    // Its first OK is therefore refused without anything having been typed.
    params.span_high = 65535;
    user.expect("Elevation Bitmap Export Options", [](dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Quality"), ElementsAre("1 bpp", "8 bpp (256 levels)"));
        EXPECT_EQ(dialog.text("Quality"), "8 bpp (256 levels)");
        EXPECT_EQ(dialog.refusal(), refusal_text);
        dialog.set("Quality", "1 bpp").ok();
    });
    EXPECT_TRUE(image_as_hf_export_dialog(params, {1, 8}).confirmed());
    EXPECT_EQ(params.bits_per_sample, 1);
    EXPECT_EQ(params.span_low, 0);
    // The 65535 is still in the box when 1 bpp is confirmed, yet it is replaced by 1 and not
    // refused as it was with 8 bits.
    EXPECT_EQ(params.span_high, 1);
}

}  // namespace
}  // namespace quorin
