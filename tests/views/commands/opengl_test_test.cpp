// Test OpenGL Driver: its dialog and the log that it writes.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "foundation/files/folders.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/format_text.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "views/commands/opengl_test.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;
using testing::HasSubstr;

// Binary mode keeps the \r\n line ends that the tests look for. A file that cannot be opened gives
// an empty string.
std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Counts matches that do not overlap, as each search resumes behind the last match: "aa" occurs
// twice in "aaaa". The part must not be empty, or the search would stay in one place for ever.
std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The fixture opens no view by itself. Tests that draw open one in the size they need, and the
// dialog tests do without.
class opengl_test : public test::view_fixture {
protected:
    test::scratch_folder folder;
};

TEST_F(opengl_test, the_dialog_starts_with_every_mode_and_refuses_none_and_a_bad_path) {
    opengl_test_settings settings;
    settings.log_path = folder.path("gl.log");
    settings.open_log = false;
    user.expect("Test OpenGL Driver", [&](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.checked("Normal"));
        EXPECT_TRUE(dialog.checked("Navigation"));
        EXPECT_TRUE(dialog.checked("Editing"));
        EXPECT_FALSE(dialog.checked("Open file afterwards"));
        EXPECT_EQ(dialog.text("Save test results in"), folder.path("gl.log"));

        // With no mode left there is nothing to time, so the dialog refuses to close.
        dialog.set("Normal", false).set("Navigation", false).set("Editing", false);
        EXPECT_EQ(dialog.refusal(), "Error occurred: please choose at least one appearance mode to test");
        // One mode is ticked again so that the refusals that follow can only be about the path.
        dialog.set("Editing", true);
        for (const char* path : {"", "  ", "/tmp/what?.log"})
            EXPECT_EQ(dialog.set("Save test results in", path).refusal(), "Please specify a valid pathspec.") << path;
        // The spaces around the path are dropped: the settings end up with the bare path.
        dialog.set("Save test results in", "  " + folder.path("other.log") + " ").ok();
    });
    EXPECT_TRUE(OpenGL_test_dialog(settings).confirmed());
    EXPECT_FALSE(settings.test_normal);
    EXPECT_FALSE(settings.test_navigation);
    EXPECT_TRUE(settings.test_editing);
    EXPECT_EQ(settings.log_path.str(), folder.path("other.log"));
}

TEST_F(opengl_test, the_log_of_a_large_heightfield_counts_its_polygons_and_is_whole_when_told) {
    set_terrain(heightfield(1025, 1025));
    open_view(QSize(300, 200));
    test::settle();
    // The polygon count comes from the heightfield, not from what is drawn, so the timed frames may be cheap ones.
    document.nav_appearance.objects.hf.stepx = document.nav_appearance.objects.hf.stepz = 64;
    // A copy taken before the run, to show afterwards that timing the frames left the view's own
    // camera alone.
    const camera before = view->camera;
    const std::string log_path = folder.path("gl.log");
    std::string told;
    std::string log_when_told;

    // The command starts with the log in the user folder.
    user.expect("Test OpenGL Driver", [&](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Save test results in"), (user_folder() / "msfgltest.log").str());
        dialog.set("Save test results in", log_path).set("Open file afterwards", false);
        // Only Navigation stays ticked, so the log must hold exactly one section of timings.
        dialog.set("Normal", false).set("Editing", false).ok();
    });
    // The closing message goes to this function instead of the usual presenter, which is kept in
    // recorder and put back after the command. Reading the log at the moment of the message
    // captures what a user would find then.
    message_presenter recorder = set_message_presenter([&](const message& box) {
        told = box.text;
        log_when_told = read_file(log_path);  // it must be whole by then
        return answer::yes;
    });
    test::run_command("view.test_opengl", *view);
    set_message_presenter(recorder);

    const std::string log = read_file(log_path);
    EXPECT_EQ(told, "OpenGL driver testing completed.");
    // Equal contents mean that nothing was written after the message appeared.
    EXPECT_EQ(log_when_told, log);
    const int_size viewport = view->scene().picture_size();
    EXPECT_TRUE(log.starts_with("OpenGL Driver Performance Test for\r\n"));
    EXPECT_THAT(log, HasSubstr(format_text("\r\n\r\nDocument: %s\r\nViewport: %d x %d pixels\r\n\r\n",
                                           document.title().c_str(), viewport.width, viewport.height)));
    // 1025 x 1025 heixels enclose 1024 x 1024 squares of two triangles each: 1024 * 1024 * 2 =
    // 2,097,152.
    EXPECT_THAT(log, HasSubstr("Number of frames drawn per rendition style:   100\r\n"
                               "Heightfield dimensions:                       1025 x 1025 pixels\r\n"
                               "Max. no. of heightfield polygons:             2,097,152\r\n\r\n"));
    EXPECT_THAT(log, HasSubstr("OpenGL implementation vendor: "));
    // Whether the context is generic depends on the machine, so either answer passes. The other
    // values must match exactly.
    EXPECT_THAT(log, testing::ContainsRegex("Generic OpenGL context:         (TRUE|FALSE)\r\n"
                                            "Generic context is accelerated: FALSE\r\n"
                                            "Color depth:                    24\r\n"
                                            "Z-buffer depth:                 24\r\n\r\n"));
    EXPECT_EQ(count_of(log, "Appearance mode: "), 1u);
    // Timings differ from run to run, so only their form is checked: three decimals for the
    // seconds.
    EXPECT_THAT(log, testing::ContainsRegex("Appearance mode: NAVIGATION\r\n\r\n\r\n"
                                            "    Fastest frame time: [0-9]+\\.[0-9]{3} seconds \\([0-9.]+ fps\\)\r\n"
                                            "    Slowest frame time: [0-9]+\\.[0-9]{3} seconds \\([0-9.]+ fps\\)\r\n"
                                            "    Average frame time: [0-9]+\\.[0-9]{3} seconds \\([0-9.]+ fps\\)\r\n"
                                            "\r\n\r\n    General Render Settings\r\n"));

    // The style's camera moved, ending at the 100th frame; the view's stayed.
    EXPECT_EQ(view->camera, before);
    // The camera crosses the heightfield diagonally in steps of a hundredth of 1025. Counted from
    // 0, the last of 100 frames is number 99, so x and z end at -512.5 + 1014.75 = 502.25.
    const FVector last = document.nav_appearance.objects.camera.position;
    EXPECT_FLOAT_EQ(last.x, -512.5f + 1025 * 0.99f);
    EXPECT_FLOAT_EQ(last.y, 512);
    EXPECT_FLOAT_EQ(last.z, -512.5f + 1025 * 0.99f);
}

TEST_F(opengl_test, the_chosen_modes_are_timed_in_their_order_and_a_log_that_cannot_be_made_throws) {
    open_view(QSize(200, 150));
    test::settle();
    // Only the path is given, so the modes keep their defaults, and the three sections found below
    // show that all of them are on.
    opengl_test_settings settings{.log_path = pathspec(folder.path("gl.log"))};
    test_opengl_driver(*view, settings);
    const std::string log = folder.read("gl.log");
    // Searching for the dashed line together with the title finds the head of a section and not
    // some other mention of the mode.
    const std::string rule = std::string(80, '-') + "\r\n";
    const auto navigation = log.find(rule + "Appearance mode: NAVIGATION\r\n\r\n");
    const auto editing = log.find(rule + "Appearance mode: EDIT\r\n\r\n");
    const auto normal = log.find(rule + "Appearance mode: NORMAL\r\n\r\n");
    ASSERT_NE(navigation, log.npos);
    // npos is the largest possible value, so a missing section would sort last. The two
    // comparisons and the check that normal was found together prove that all three are there.
    EXPECT_LT(navigation, editing);
    EXPECT_LT(editing, normal);
    EXPECT_NE(normal, log.npos);
    EXPECT_EQ(count_of(log, "\r\n    Fastest frame time: "), 3u);

    // Editing alone remains, and the path is the same as before. Counts of one show that the
    // second run replaced the first log; appending would have given two and four.
    settings.test_navigation = settings.test_normal = false;
    test_opengl_driver(*view, settings);
    EXPECT_EQ(count_of(folder.read("gl.log"), "Appearance mode: EDIT"), 1u);
    EXPECT_EQ(count_of(folder.read("gl.log"), "Fastest frame time"), 1u);

    // The folder named missing was never created, so the file cannot be made. Any type of
    // exception will do.
    settings.log_path = pathspec(folder.path("missing/gl.log"));
    EXPECT_ANY_THROW(test_opengl_driver(*view, settings));
}

TEST_F(opengl_test, the_command_log_shows_the_switches_in_both_directions) {
    command_log().open(pathspec(folder.path("commands")), "wb");
    // The switches are not all alike, so a value logged under the wrong name can show.
    opengl_test_settings settings{.test_navigation = true,
                                  .test_editing = false,
                                  .test_normal = true,
                                  .open_log = false,
                                  .log_path = pathspec(folder.path("gl.log"))};
    // A cancelled dialog logs its opening values only and leaves the settings as they were, so the
    // second dialog opens with the same ones.
    user.expect_cancel("Test OpenGL Driver");
    EXPECT_FALSE(OpenGL_test_dialog(settings).confirmed());
    user.expect("Test OpenGL Driver",
                [](test::dialog_driver& dialog) { dialog.set("Open file afterwards", true).ok(); });
    EXPECT_TRUE(OpenGL_test_dialog(settings).confirmed());
    // Closed before reading, so that the last block is in the file.
    command_log().close();
    std::string lines = folder.read("commands");
    std::erase(lines, '\r');
    // The whole log is compared, so an extra Closing block from the cancelled dialog would fail
    // the test. Only m_bOpenLogFile changes, from 0 to 1, in the one Closing block.
    EXPECT_EQ(lines,
              "OpenGL_test_dialog::DoDataExchange(Opening)\n\tm_bTestNavStyle = 1\n\tm_bTestEditStyle = 0\n"
              "\tm_bTestNormalStyle = 1\n\tm_bOpenLogFile = 0\n"
              "OpenGL_test_dialog::DoDataExchange(Opening)\n\tm_bTestNavStyle = 1\n\tm_bTestEditStyle = 0\n"
              "\tm_bTestNormalStyle = 1\n\tm_bOpenLogFile = 0\n"
              "OpenGL_test_dialog::DoDataExchange(Closing)\n\tm_bTestNavStyle = 1\n\tm_bTestEditStyle = 0\n"
              "\tm_bTestNormalStyle = 1\n\tm_bOpenLogFile = 1\n");
}

}  // namespace
