// The dialogs that choose a heightfield format and a path.
#include "formats/dialogs/hf_io_ref_dialog.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QTest>
#include <string>
#include <vector>

#include "formats/import/test_formats.h"
#include "formats/io/hf_io_params_prefs.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using namespace test::ids;

// Runs the dialogs for input and output references by script, on formats registered before each
// test. A script is given to user.expect first and runs when confirmed() opens the dialog. The
// dialog works on the reference it is given, so the tests read the chosen path and parameters back
// from that reference after OK. The store for remembered settings belongs to the fixture, so
// nothing remembered in one test reaches the next.
struct hf_ref_dialogs : testing::Test {
    hf_ref_dialogs() { test::register_test_formats(); }

    // The setup holds a pointer to the fixture's store and must not outlive the fixture. The ids
    // may include some that the registry lacks; the dialog sorts those out.
    hf_ref_dialog_setup setup(std::vector<data_format_id> formats) {
        return {.caption = "Choose", .formats = std::move(formats), .icon = "import", .remembered = &store};
    }

    test::dialog_user user;
    mesaform::hf_io_params_prefs store;
};

TEST_F(hf_ref_dialogs, list_the_offered_formats_and_follow_the_chosen_one) {
    // The extension does not belong to the chosen format, and the dialog changes it to .pic as
    // soon as it opens.
    hf_input_ref reference(pathspec("/data/peak.tif"), picture);
    hf_import_span span;
    user.expect("Choose", [](test::dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Format"), ElementsAre("Terrain (*.ter)", "Picture (*.pic)", "Folder"));
        EXPECT_EQ(dialog.text("Format"), "Picture (*.pic)");
        EXPECT_EQ(dialog.text("Path"), "/data/peak.pic");
        // The span controls appear when the format takes a span and the caller passed one to fill.
        // Changing to the terrain format hides them again.
        EXPECT_TRUE(dialog.visible("Span"));
        EXPECT_TRUE(dialog.enabled("Options"));

        // Choosing another format also exchanges the extension in the path, the description, the
        // label above the path and the state of the options button.
        dialog.set("Format", "Terrain (*.ter)");
        EXPECT_EQ(dialog.text("Path"), "/data/peak.ter");
        EXPECT_EQ(dialog.text("Description"), "Test terrain");
        EXPECT_FALSE(dialog.visible("Span"));
        EXPECT_FALSE(dialog.enabled("Options"));
        EXPECT_TRUE(dialog.shows("File to read:"));

        dialog.set("Format", "Folder");  // a folder keeps the path as it is
        EXPECT_EQ(dialog.text("Path"), "/data/peak.ter");
        EXPECT_TRUE(dialog.shows("Dataset folder to read:"));
        // OK opens what the path names with the format, which this one cannot.
        EXPECT_EQ(dialog.set("Path", "/data/a folder").refusal(), "function not supported");
        EXPECT_TRUE(dialog.has_focus("Path"));
        dialog.cancel();
    });
    // A format that the registry lacks is not offered.
    auto offered = setup({terrain, data_format_id{9399}, picture, folder});
    // Cancelling makes confirmed() return false, although the script had changed format and path
    // in the dialog.
    EXPECT_FALSE(hf_input_ref_dialog(offered, reference, &span).confirmed());
}

// With the span of a format that needs one, Tab still goes round every control and comes back to the format.
TEST_F(hf_ref_dialogs, tab_goes_round_every_control_also_past_the_span) {
    hf_input_ref reference(pathspec("/data/peak.pic"), picture);
    hf_import_span span;
    user.expect("Choose", [](test::dialog_driver& dialog) {
        std::vector<std::string> met;
        // Ten controls and one more step, to see the focus arrive at the format again. The name is
        // noted before Tab is pressed, so the first entry is where the focus lies when the dialog
        // opens.
        for (int press = 0; press < 11; ++press) {
            // Asked for anew in each round, since the key press of the round before has moved the
            // focus.
            QWidget* const focus = dialog.window().focusWidget();
            const auto* button = qobject_cast<const QAbstractButton*>(focus);
            // Buttons without an object name are noted by their text. Other widgets appear by
            // their object name, even if that is empty, so a control without a name would show up
            // as a gap in the list.
            met.push_back(focus->objectName().isEmpty() && button ? button->text().toStdString()
                                                                  : focus->objectName().toStdString());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        EXPECT_THAT(met, ElementsAre("Format", "Options", "Path", "Browse", "Span", "Span to", "From max. possible",
                                     "OK", "Cancel", "Help", "Format"));
        dialog.cancel();
    });
    EXPECT_FALSE(hf_input_ref_dialog(setup({terrain, picture}), reference, &span).confirmed());
}

TEST_F(hf_ref_dialogs, leave_an_empty_path_and_an_extension_that_differs_only_in_case) {
    // The format's extension differs from .HGT in case alone, so the path is shown as it was
    // given. Rewriting it could name a different file where case counts in file names.
    hf_input_ref reference(pathspec("N45W123.HGT"), hgt_like);
    user.expect("Choose", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Path"), "N45W123.HGT");
        dialog.set("Path", "");
        // Choosing a format must not turn an empty path into a bare ".ter", which would look like
        // a valid entry and slip past the refusal below.
        dialog.set("Format", "Terrain (*.ter)");
        EXPECT_EQ(dialog.text("Path"), "");
        EXPECT_EQ(dialog.refusal(), "Please specify a valid pathspec.");
        // A URL is a source too, port and all, if the reference can hold it.
        dialog.set("Path", "http://127.0.0.1:8080/" + std::string(pathspec::max_length, 'n') + ".ter");
        EXPECT_EQ(dialog.refusal(), "Please specify a valid pathspec.");
        EXPECT_TRUE(dialog.has_focus("Path"));
        dialog.set("Path", "http://127.0.0.1:8080/n45.ter").ok();
    });
    EXPECT_TRUE(hf_input_ref_dialog(setup({terrain, hgt_like}), reference).confirmed());
    EXPECT_EQ(reference.path().str(), "http://127.0.0.1:8080/n45.ter");
}

TEST_F(hf_ref_dialogs, give_each_format_back_the_parameters_it_had) {
    hf_output_ref reference(pathspec("/out/a.pic"), picture);
    // Creates the parameters that belong to the picture format, so it must come before params() is
    // dereferenced. The dynamic_cast to a reference throws if they are of another type.
    reference.reset_params();
    dynamic_cast<hf_write_params&>(*reference.params()).bits_per_sample = 16;
    user.expect("Choose", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Parameters"), "Quality: 16 bpp");
        // The terrain format has no parameters to show. Those of the picture must be kept
        // meanwhile, or the way back would find the defaults instead of 16 bits.
        dialog.set("Format", "Terrain (*.ter)");
        EXPECT_EQ(dialog.text("Parameters"), "");
        EXPECT_TRUE(dialog.shows("File to output:"));
        dialog.set("Format", "Picture (*.pic)");
        EXPECT_EQ(dialog.text("Parameters"), "Quality: 16 bpp");
        dialog.ok();
    });
    // The null pointer means no span, and the empty last argument stands where the next test
    // passes the source that must not be overwritten.
    EXPECT_TRUE(hf_output_ref_dialog(setup({terrain, picture}), reference, nullptr, {}).confirmed());
    EXPECT_EQ(dynamic_cast<hf_write_params&>(*reference.params()).bits_per_sample, 16);
    EXPECT_EQ(reference.path().str(), "/out/a.pic");
}

TEST_F(hf_ref_dialogs, refuse_the_source_as_destination_in_any_case_or_by_another_name) {
    const test::scratch_folder folder;
    const std::string source = folder.write("Source.ter", "x");
    // A hard link gives the same file a second name, which no comparison of paths can detect; the
    // files themselves have to be compared. If the link could not be made, linked.ter would be an
    // ordinary free name, so the test stops here.
    ASSERT_EQ(link(source.c_str(), folder.path("linked.ter").c_str()), 0);
    hf_output_ref reference(pathspec(folder.path("new.ter")), terrain);
    const std::string refused =
        "Error occurred: That filesystem pathspec cannot be used (it may be the pathspec of the source dataset).";
    user.expect("Choose", [&](test::dialog_driver& dialog) {
        // Where case counts in file names, no file of this name exists, so this refusal must come
        // from comparing the names without regard to case.
        dialog.set("Path", folder.path("SOURCE.TER"));
        EXPECT_EQ(dialog.refusal(), refused);
        dialog.set("Path", folder.path("linked.ter"));
        EXPECT_EQ(dialog.refusal(), refused);
        EXPECT_TRUE(dialog.has_focus("Path"));
        // Lies in the same folder as the source, so it is the file that is refused and not its
        // folder.
        dialog.set("Path", folder.path("other.ter")).ok();
    });
    EXPECT_TRUE(hf_output_ref_dialog(setup({terrain}), reference, nullptr, pathspec(source)).confirmed());
    EXPECT_EQ(reference.path().str(), folder.path("other.ter"));
}

}  // namespace
}  // namespace quorin
